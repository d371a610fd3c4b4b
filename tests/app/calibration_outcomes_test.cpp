// How the white point, gamma, gamma re-measurement and ADC calibrations end, as the runner keeps
// it: each ending kind on the simulated bench, through the whole window, started as the operator
// starts them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pages/calibration_ids.h"
#include "pages/setup_ids.h"
#include "simulated_window.h"

namespace tintra {
namespace {

class CalibrationEndings;

using Ending = ProcedureEnding<CalibrationEndings>;

class CalibrationEndings : public SimulatedWindow, public ::testing::WithParamInterface<Ending> {
 protected:
  void SetUp() override {
    connectCa310();
    window->runner().clearOutcome();
  }

 public:
  using SimulatedWindow::bench;
  using SimulatedWindow::loop;
  using SimulatedWindow::window;
  ControlSet& page() { return window->calibrationPage().controls(); }
  void click(int id) {
    page().get<Button>(id).click();
    loop.runFor(0);
  }
  void setBox(int id, bool ticked) {
    if (page().get<Button>(id).isChecked() != ticked) click(id);
  }
  // The white point of 6500 K in Native alone (none at all without `white`), and the gamma.
  void choose(bool white, bool gamma) {
    auto& rows = page().get<ListView>(calib::kWhiteList);
    for (int row = 0; row < rows.rowCount(); ++row)
      if (rows.isRowChecked(row) != (white && row == 3)) rows.toggleRow(row);
    for (const int box : calib::kColorTemperatureBoxes) setBox(box, false);
    setBox(calib::kColorTemperature, white);
    setBox(calib::kGamma, gamma);
    setBox(calib::kColorSpace, false);
  }
  void calibrate(bool white, bool gamma) {
    choose(white, gamma);
    click(calib::kCalibrate);
  }
  // The ADC calibration of the RGB input: the input switched to it first, then "Calibrate".
  void calibrateAdc() {
    click(calib::kSourceRgb);
    ASSERT_TRUE(loop.runUntil([this] { return !window->procedureRunning(); }, 60'000));
    window->runner().clearOutcome();
    click(calib::kCalibrate);
  }
};

void RunAWhile(CalibrationEndings& t) {
  t.loop.runFor(10'000);
}

const Ending kEndings[] = {
    {"WhitePointCompleted", [](CalibrationEndings& t) { t.calibrate(true, false); }, nullptr,
     "calibration", RunResult::Completed, FailureKind::None, ""},
    {"GammaCompleted", [](CalibrationEndings& t) { t.calibrate(false, true); }, nullptr,
     "calibration", RunResult::Completed, FailureKind::None, ""},
    {"RemeasurementCompleted",
     [](CalibrationEndings& t) {
       t.window->setupPage().controls().get<Button>(setup::kRegammaAfterCalibration).click();
       t.calibrate(false, true);
     },
     nullptr, "calibration", RunResult::Completed, FailureKind::None, ""},
    {"Stopped", [](CalibrationEndings& t) { t.calibrate(true, false); },
     [](CalibrationEndings& t) {
       RunAWhile(t);
       t.click(calib::kCalibrate);
     },
     "calibration", RunResult::Stopped, FailureKind::None, "Calibration stopped by user."},
    {"MonitorSilent", [](CalibrationEndings& t) { t.calibrate(false, true); },
     [](CalibrationEndings& t) {
       RunAWhile(t);
       t.bench.monitor().setFault(sim::MonitorFault::Silent);
     },
     "calibration", RunResult::Failed, FailureKind::MonitorSilent,
     "Calibration stopped: the monitor does not answer."},
    {"MeterSilent", [](CalibrationEndings& t) { t.calibrate(true, false); },
     [](CalibrationEndings& t) {
       RunAWhile(t);
       t.bench.ca(sim::CaModel::Ca310).setFault(sim::MeterFault::Silence);
     },
     "calibration", RunResult::Failed, FailureKind::MeterSilent,
     "Calibration stopped: the colorimeter does not answer."},
    {"GainsNotKept",
     [](CalibrationEndings& t) {
       t.bench.monitor().setFault(sim::MonitorFault::CorruptWrites);
       t.calibrate(true, false);
     },
     nullptr, "calibration", RunResult::Failed, FailureKind::NotKept,
     "Read-back of the white gains of Native 6500K: the monitor holds ("},
    {"NothingTicked", [](CalibrationEndings& t) { t.calibrate(false, false); }, nullptr,
     "calibration", RunResult::Failed, FailureKind::NotStarted,
     "Not checked any calibration taget."},
    {"AdcCompleted", [](CalibrationEndings& t) { t.calibrateAdc(); }, nullptr, "ADC calibration",
     RunResult::Completed, FailureKind::None, ""},
    {"AdcWithoutASignal",
     [](CalibrationEndings& t) {
       t.calibrateAdc();
       t.bench.monitor().setFault(sim::MonitorFault::NoInputSignal);
     },
     nullptr, "ADC calibration", RunResult::Failed, FailureKind::DeviceError,
     "Fail: No input Signal!!"},
};

TEST_P(CalibrationEndings, AreTypedWithTheReasonTheLogShows) {
  const RunOutcome* outcome = runEnding(*this, GetParam(), 4 * 3600'000);
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->reason.rfind(GetParam().reason, 0), 0u) << outcome->reason;
  EXPECT_FALSE(window->procedureRunning());
}

INSTANTIATE_TEST_SUITE_P(Calibrations, CalibrationEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tintra
