// How the monitor procedures end, as the runner keeps it: each ending kind of each procedure on
// the simulated bench, through the whole window.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "pages/calibration_ids.h"
#include "pages/setup_ids.h"
#include "simulated_window.h"

namespace tintra {
namespace {

class Endings;

constexpr const char* kNoIdentification =
    "The monitor gave no usable reply to its identification; check its cable, power and port.";

using Ending = ProcedureEnding<Endings>;

class Endings : public SimulatedWindow, public ::testing::WithParamInterface<Ending> {
 protected:
  void SetUp() override {
    connectCa310();
    window->runner().clearOutcome();
  }

 public:
  using SimulatedWindow::bench;
  using SimulatedWindow::clickConnect;
  // "Measure" of the main window, the continuous cycle turned off first.
  void measureOnce() {
    mainButton(main_window::kContinuously).click();
    loop.runFor(1000);
    mainButton(main_window::kMeasure).click();
  }
  using SimulatedWindow::loop;
  using SimulatedWindow::window;
  // Disconnects, then connects again with the monitor answering as `fault` says.
  void reconnect(sim::MonitorFault fault) {
    clickConnect();
    bench.monitor().setFault(fault);
    window->runner().clearOutcome();
    clickConnect();
  }
  ControlSet& setup() { return window->setupPage().controls(); }
  void clickCalib(int id) {
    window->calibrationPage().controls().get<Button>(id).click();
    loop.runFor(0);
  }
  void silenceMonitor() {
    bench.monitor().setFault(sim::MonitorFault::Silent);
    ASSERT_TRUE(loop.runUntil([this] { return !window->monitorConnected(); }, 60'000));
  }
  void startAging(const char* periodMinutes, const char* timeMinutes) {
    setup().get<Edit>(setup::kMeasurePeriod).type(periodMinutes);
    setup().get<Edit>(setup::kAgingTime).type(timeMinutes);
    setup().get<Button>(setup::kAgingStart).click();
    loop.runFor(0);
  }
};

void RunAWhile(Endings& t) {
  t.loop.runFor(5000);
}

const Ending kEndings[] = {
    {"AgingCompleted", [](Endings& t) { t.startAging("1", "1"); }, nullptr, "aging",
     RunResult::Completed, FailureKind::None, ""},
    {"AgingStopped", [](Endings& t) { t.startAging("1", "2"); },
     [](Endings& t) {
       RunAWhile(t);
       t.setup().get<Button>(setup::kAgingStart).click();
     },
     "aging", RunResult::Stopped, FailureKind::None, ""},
    {"AgingMonitorSilent", [](Endings& t) { t.startAging("1", "2"); },
     [](Endings& t) {
       RunAWhile(t);
       t.bench.monitor().setFault(sim::MonitorFault::Silent);
     },
     "aging", RunResult::Failed, FailureKind::MonitorSilent,
     "Aging stopped: the monitor does not answer."},
    {"AgingMeterSilent", [](Endings& t) { t.startAging("1", "2"); },
     [](Endings& t) {
       RunAWhile(t);
       t.bench.ca(sim::CaModel::Ca310).setFault(sim::MeterFault::Silence);
     },
     "aging", RunResult::Failed, FailureKind::MeterSilent,
     "Aging stopped: the colorimeter does not answer."},
    {"AgingWithoutTheMeter",
     [](Endings& t) {
       t.bench.ca(sim::CaModel::Ca310).setFault(sim::MeterFault::Silence);
       ASSERT_TRUE(t.loop.runUntil([&t] { return !t.window->meterConnected(); }, 60'000));
       t.startAging("1", "2");
     },
     nullptr, "aging", RunResult::Failed, FailureKind::NotStarted, "Colorimeter is not connected."},
    {"AgingWithoutAPeriod", [](Endings& t) { t.startAging("0", "2"); }, nullptr, "aging",
     RunResult::Failed, FailureKind::NotStarted, "Select timer error"},
    {"InputSourceCompleted", [](Endings& t) { t.clickCalib(calib::kSourceRgb); }, nullptr,
     "input source", RunResult::Completed, FailureKind::None, ""},
    {"InputSourceStopped", [](Endings& t) { t.clickCalib(calib::kSourceRgb); },
     [](Endings& t) { t.clickCalib(calib::kCalibrate); }, "input source", RunResult::Stopped,
     FailureKind::None, "Calibration stopped by user."},
    {"InputSourceWithoutTheMonitor",
     [](Endings& t) {
       t.silenceMonitor();
       t.clickCalib(calib::kSourceRgb);
     },
     nullptr, "input source", RunResult::Failed, FailureKind::NotStarted,
     "Monitor is not connected."},
    {"GainReadBackCompleted", [](Endings& t) { t.clickCalib(calib::kManualLoad); }, nullptr,
     "gain read-back", RunResult::Completed, FailureKind::None, ""},
    {"GainReadBackStopped", [](Endings& t) { t.clickCalib(calib::kManualLoad); },
     [](Endings& t) {
       RunAWhile(t);
       t.clickCalib(calib::kCalibrate);
     },
     "gain read-back", RunResult::Stopped, FailureKind::None, "Calibration stopped by user."},
    {"GainReadBackMonitorSilent", [](Endings& t) { t.clickCalib(calib::kManualLoad); },
     [](Endings& t) {
       RunAWhile(t);
       t.bench.monitor().setFault(sim::MonitorFault::Silent);
     },
     "gain read-back", RunResult::Failed, FailureKind::MonitorSilent,
     "Calibration stopped: the monitor does not answer."},
    {"IdentificationCompleted", [](Endings& t) { t.reconnect(sim::MonitorFault::None); }, nullptr,
     "identification", RunResult::Completed, FailureKind::None, ""},
    {"IdentificationStoppedByADisconnect", [](Endings& t) { t.reconnect(sim::MonitorFault::None); },
     [](Endings& t) {
       t.loop.runFor(300);
       t.clickConnect();
     },
     "identification", RunResult::Stopped, FailureKind::None, ""},
    {"IdentificationOfASilentMonitor", [](Endings& t) { t.reconnect(sim::MonitorFault::Silent); },
     nullptr, "identification", RunResult::Failed, FailureKind::MonitorSilent, kNoIdentification},
    {"IdentificationOfAGarbledMonitor", [](Endings& t) { t.reconnect(sim::MonitorFault::Garbage); },
     nullptr, "identification", RunResult::Failed, FailureKind::DeviceError, kNoIdentification},
    {"SingleMeasurementCompleted", [](Endings& t) { t.measureOnce(); }, nullptr,
     "single measurement", RunResult::Completed, FailureKind::None, ""},
    {"SingleMeasurementWithoutTheMeter",
     [](Endings& t) {
       t.bench.ca(sim::CaModel::Ca310).setFault(sim::MeterFault::Silence);
       ASSERT_TRUE(t.loop.runUntil([&t] { return !t.window->meterConnected(); }, 60'000));
       t.window->StartSingleMeasurement();  // its button is disabled meanwhile
     },
     nullptr, "single measurement", RunResult::Failed, FailureKind::NotStarted,
     "Colorimeter is not connected."},
};

TEST_P(Endings, AreTypedWithTheReasonTheLogShows) {
  const RunOutcome* outcome = runEnding(*this, GetParam(), 10 * 60'000);
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->reason, GetParam().reason);
  EXPECT_FALSE(window->procedureRunning());
}

TEST_F(Endings, TheGainReadBackGivesTheGainsOfEveryRow) {
  window->calibrationPage().controls().get<Button>(calib::kManualLoad).click();
  ASSERT_TRUE(loop.runUntil([this] { return window->runner().lastOutcome().has_value(); }, 60'000));
  const auto& list = window->calibrationPage().controls().get<ListView>(calib::kWhiteList);
  int row = 0;
  for (const auto& gains : window->gainReadBack().gains()) {
    ASSERT_TRUE(gains.has_value()) << row;
    char shown[8];
    std::snprintf(shown, sizeof shown, "%3d", gains->red);
    EXPECT_EQ(list.itemText(row++, calib::kWhiteRedColumn), shown);
  }
}

INSTANTIATE_TEST_SUITE_P(MonitorProcedures, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Endings, TheIdentificationGivesWhatTheMonitorSaid) {
  const MonitorIdentity& identity = window->identification().identity();
  EXPECT_NE(logText().find("SYS:Monitor = " + identity.version + "\n"), std::string::npos);
  EXPECT_FALSE(identity.version.empty());
  EXPECT_EQ(identity.calibrationId, "SIM000001");
  EXPECT_TRUE(identity.backlight.has_value());
}

}  // namespace
}  // namespace tintra
