// The rows of the fault matrix: how the operator runs each procedure.
#include <cmath>
#include <filesystem>
#include <string_view>

#include "app/modeless_dialogs.h"
#include "fault_matrix.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"

namespace tintra::reliability {
namespace {

constexpr Millis kSecond = 1000;
constexpr Millis kMinute = 60 * kSecond;
constexpr Millis kHour = 60 * kMinute;

bool operationRunning(FaultBench& b) {
  return b.window->runner().state().OperationCode != kIdle;
}
long progressCount(FaultBench& b) {
  return b.window->runner().state().ProgressCount;
}
long readingsTaken(FaultBench& b) {
  return b.readings;
}
// The run ended as a good one does, with the monitor playing again (then the auto-save prompt).
bool calibrationClosed(FaultBench& b) {
  return !operationRunning(b) && b.logs("SYS:Play monitor");
}
void pressCalibrate(FaultBench& b) {
  b.calibButton(calib::kCalibrate).click();
  b.loop.runFor(0);
}
// The last run ended as `procedure`'s completed run, as the runner keeps it.
bool completedRun(FaultBench& b, std::string_view procedure) {
  const auto& outcome = b.window->runner().lastOutcome();
  return outcome && outcome->completed() && outcome->procedure == procedure;
}
// "Calibrate" reads "Stop" while a calibration runs.
void stopCalibration(FaultBench& b) {
  if (operationRunning(b)) pressCalibrate(b);
}

// The Calibration page with only what `ticks` names, in Native (and BT.709 for the tables).
void chooseCalibration(FaultBench& b, bool white, bool gamma, bool tables) {
  FaultBench::setBox(b.calibButton(calib::kColorTemperature), white);
  FaultBench::setBox(b.calibButton(calib::kGamma), gamma);
  FaultBench::setBox(b.calibButton(calib::kColorSpace), tables);
  for (int box : calib::kColorTemperatureBoxes) FaultBench::setBox(b.calibButton(box), false);
  for (std::size_t k = 0; k < calib::kColorSpaceBoxes.size(); ++k)
    FaultBench::setBox(b.calibButton(calib::kColorSpaceBoxes[k]), tables && k == 0);
  // One white row: 6500 K.
  auto& list = b.window->calibrationPage().controls().get<ListView>(calib::kWhiteList);
  for (int row = 0; row < list.rowCount(); ++row) {
    if (list.isRowChecked(row) != (row == 2)) list.toggleRow(row);
  }
  b.loop.runFor(0);
}

// Gains and a gamma table of Native, as "Load" would leave them.
void loadCalibrationData(FaultBench& b) {
  CalibrationData& data = b.window->calibrationData();
  for (int row : kStoredWhiteRows) {
    data.WhiteGainTable[0][row] = {200, 190, 180};
    data.WhiteGainLoaded[0][row] = 1;
  }
  for (int i = 0; i < kGammaTableSize; ++i)
    data.GammaTables[0][i] =
        static_cast<std::uint16_t>(std::lround(std::pow(i / 255.0, 2.2) * 30000));
  data.GammaTableLoaded[0] = 1;
}

// A calibration of the white point or the gamma, started by "Calibrate".
// An HDR verification through a 2³ table that passes every code through.
HdrVerificationRequest identityHdrRequest() {
  HdrVerificationRequest request;
  Lut3d table;
  table.size = 2;
  for (int b = 0; b < 2; ++b)
    for (int g = 0; g < 2; ++g)
      for (int r = 0; r < 2; ++r) table.entries.push_back({double(r), double(g), double(b)});
  request.lut = std::move(table);
  request.lutName = "identity.cube";
  return request;
}

Procedure calibrationRow(const char* name, Millis midway, bool white, bool gamma) {
  return {
      .name = name,
      .meterFaultsApply = true,
      .midway = midway,
      .bound = 2 * kHour,
      .choose = [white, gamma](FaultBench& b) { chooseCalibration(b, white, gamma, false); },
      .start = pressCalibrate,
      .running = operationRunning,
      .progress = progressCount,
      .succeeded = calibrationClosed,
      .stop = stopCalibration,
  };
}

std::vector<Procedure> procedures() {
  std::vector<Procedure> rows;
  rows.push_back({
      .name = "Connect",
      .meterFaultsApply = true,
      .midway = 300,
      .bound = 30 * kSecond,
      .start = [](FaultBench& b) { b.clickConnect(); },
      .running = [](FaultBench& b) { return b.window->identifying(); },
      .progress = readingsTaken,
      .succeeded =
          [](FaultBench& b) {
            return b.readings > 2 && b.lampLit(main_window::kMonitorLamp) &&
                   b.logs("SYS:Calibration ID=SIM000001");
          },
      .stop = [](FaultBench&) {},
  });
  rows.push_back({
      .name = "Continuously",
      .meterFaultsApply = true,
      .midway = 10 * kSecond,
      .bound = 0,
      // On from the start of the program; the operator switches it off and on again.
      .start =
          [](FaultBench& b) {
            Button& continuously = b.mainButton(main_window::kContinuously);
            if (continuously.isChecked()) continuously.click();
            continuously.click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench&) { return false; },
      .progress = readingsTaken,
      .succeeded =
          [](FaultBench& b) {
            const int before = b.readings;
            b.loop.runFor(20 * kSecond);
            return b.readings > before;
          },
      .stop =
          [](FaultBench& b) {
            Button& continuously = b.mainButton(main_window::kContinuously);
            if (continuously.isChecked()) continuously.click();
          },
  });
  rows.push_back({
      .name = "MeasurementRun",
      .meterFaultsApply = true,
      .midway = 30 * kSecond,
      .bound = 30 * kMinute,
      .choose =
          [](FaultBench& b) {
            FaultBench::setBox(b.measureButton(measure::kGamma), true);
            FaultBench::setBox(b.measureButton(measure::kColor), true);
            FaultBench::setBox(b.measureButton(measure::kColorTemperature), false);
          },
      .start =
          [](FaultBench& b) {
            b.measureButton(measure::kMeasure).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->measurement().running(); },
      .progress = progressCount,
      .succeeded =
          [](FaultBench& b) { return b.window->measurement().lastEnd() == RunEnd::Completed; },
      .stop =
          [](FaultBench& b) {
            if (b.window->measurement().running()) b.measureButton(measure::kMeasure).click();
          },
  });
  rows.push_back({
      .name = "Uniformity",
      .meterFaultsApply = true,
      .midway = 30 * kSecond,
      .bound = 30 * kMinute,
      // The simulated probe follows the marker, so no one is asked to move it.
      .choose = [](FaultBench& b) { b.window->uniformity().settings.askOperator = false; },
      // "Position" moves the probe away from the centre, then "Measure" starts the run.
      .start =
          [](FaultBench& b) {
            if (b.window->probePosition == 0) b.measureButton(measure::kPosition).click();
            b.loop.runFor(0);
            b.measureButton(measure::kMeasure).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->uniformity().running(); },
      .progress = [](FaultBench& b) -> long {
        return static_cast<long>(b.window->uniformity().readings().size());
      },
      .succeeded =
          [](FaultBench& b) {
            return b.window->uniformity().lastEnd() == UniformityEnd::Completed;
          },
      .stop =
          [](FaultBench& b) {
            if (b.window->uniformity().running()) b.measureButton(measure::kMeasure).click();
          },
  });
  rows.push_back({
      .name = "Verification",
      .meterFaultsApply = true,
      .midway = 60 * kSecond,
      .bound = 2 * kHour,
      // The colour space to verify is chosen on the Calibration page, with "Color Space" ticked.
      .choose =
          [](FaultBench& b) {
            FaultBench::setBox(b.calibButton(calib::kColorSpace), true);
            b.loop.runFor(0);
            b.window->calibrationPage()
                .controls()
                .get<ComboBox>(calib::kColorSpaceChoice)
                .selectText("BT.709");
          },
      .start =
          [](FaultBench& b) {
            b.prompts.messageAnswers.push_back(MessageAnswer::No);  // on the monitor, no table
            b.measureButton(measure::kVerifyButton).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->verification().running(); },
      .progress = [](FaultBench& b) -> long {
        return static_cast<long>(b.window->verification().results().size());
      },
      .succeeded =
          [](FaultBench& b) { return b.window->verification().lastEnd() == RunEnd::Completed; },
      .stop =
          [](FaultBench& b) {
            if (b.window->verification().running()) b.measureButton(measure::kVerifyButton).click();
          },
  });
  rows.push_back({
      .name = "HdrVerification",
      .meterFaultsApply = true,
      .midway = 60 * kSecond,
      .bound = 2 * kHour,
      .start =
          [](FaultBench& b) {
            b.window->hdrVerification().Start(identityHdrRequest());
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->hdrVerification().running(); },
      .progress = [](FaultBench& b) -> long {
        return static_cast<long>(b.window->hdrVerification().results().size());
      },
      .succeeded =
          [](FaultBench& b) {
            const auto& outcome = b.window->runner().lastOutcome();
            return outcome && outcome->procedure == HdrVerificationRun::kName &&
                   outcome->completed();
          },
      .stop =
          [](FaultBench& b) {
            if (b.window->hdrVerification().running()) b.window->hdrVerification().Stop();
          },
  });
  rows.push_back({
      .name = "Refinement",
      .meterFaultsApply = true,
      .midway = 60 * kSecond,
      .bound = 2 * kHour,
      .start =
          [](FaultBench& b) {
            // A table that changes nothing, in the bench's folder, refined for BT.709.
            RefinementRequest request;
            request.file = b.dir / "Identity.cube";
            request.table.size = kCubeSize;
            for (int blue = 0; blue < kCubeSize; ++blue)
              for (int green = 0; green < kCubeSize; ++green)
                for (int red = 0; red < kCubeSize; ++red)
                  request.table.entries.push_back({red / 16.0, green / 16.0, blue / 16.0});
            b.window->refinement().Start(std::move(request));
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->refinement().running(); },
      .progress = readingsTaken,
      .succeeded = [](FaultBench& b) { return b.window->refinement().outcome().has_value(); },
      .stop = [](FaultBench& b) { b.window->refinement().stop(); },
  });
  rows.push_back({
      .name = "MeterMatching",
      .meterFaultsApply = true,
      .midway = 10 * kSecond,
      .bound = 10 * kMinute,
      // One meter's pass of the matching patches; the other meter's is the same pass again.
      .start =
          [](FaultBench& b) {
            b.window->matchPass().Start("meter");
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->matchPass().running(); },
      .progress = [](FaultBench& b) -> long {
        return static_cast<long>(b.window->matchPass().readings().size());
      },
      .succeeded =
          [](FaultBench& b) { return b.window->matchPass().lastEnd() == RunEnd::Completed; },
      .stop = [](FaultBench& b) { b.window->matchPass().Stop(); },
  });
  rows.push_back({
      .name = "WarmUpCheck",
      .meterFaultsApply = true,
      .midway = 2 * kMinute,
      .bound = 10 * kMinute,
      // A fault it cannot notice leaves a cold panel's check going until the panel settles.
      .mayCarryOn = true,
      .start =
          [](FaultBench& b) {
            b.window->warmUpCheck().Start();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->warmUpCheck().running(); },
      .progress = [](FaultBench& b) -> long {
        return static_cast<long>(b.window->warmUpCheck().samples().size());
      },
      .succeeded = [](FaultBench& b) { return b.window->warmUpCheck().steadyAfter().has_value(); },
      .stop = [](FaultBench& b) { b.window->warmUpCheck().Stop(); },
  });
  rows.push_back(calibrationRow("WhitePoint", 10 * kSecond, true, false));
  rows.push_back(calibrationRow("Gamma", 20 * kSecond, false, true));
  rows.push_back({
      .name = "ColorSpace",
      .meterFaultsApply = true,
      .midway = 10 * kMinute,
      .bound = 2 * kHour,
      .mayCarryOn = true,
      .choose =
          [](FaultBench& b) {
            chooseCalibration(b, false, false, true);
            FaultBench::setBox(b.calibButton(calib::kQuickLut), false);
            std::filesystem::remove(b.dir / "BT709_G.cube");  // so that a new run must write it
          },
      .start = pressCalibrate,
      .running = operationRunning,
      .progress = progressCount,
      // A whole search outlasts the cell: the partial table it writes as it goes shows it works.
      .succeeded = [](FaultBench& b) { return std::filesystem::exists(b.dir / "BT709_G.cube"); },
      .stop = stopCalibration,
  });
  rows.push_back({
      .name = "QuickLut",
      .meterFaultsApply = true,
      .midway = 5 * kMinute,
      .bound = 2 * kHour,
      .choose =
          [](FaultBench& b) {
            chooseCalibration(b, false, false, true);
            FaultBench::setBox(b.calibButton(calib::kQuickLut), true);
            b.window->runner().clearOutcome();  // so that only a new run counts
          },
      .start = pressCalibrate,
      .running = operationRunning,
      .progress = progressCount,
      .succeeded = [](FaultBench& b) { return completedRun(b, QuickLutCalibration::kName); },
      .stop = stopCalibration,
  });
  rows.push_back({
      .name = "Adc",
      .meterFaultsApply = true,
      .midway = 3 * kSecond,
      .bound = 10 * kMinute,
      .choose =
          [](FaultBench& b) {
            b.calibButton(calib::kSourceRgb).click();  // switches the monitor's input first
            b.loop.runFor(0);
            b.loop.runUntil([&b] { return !operationRunning(b); }, 30 * kSecond);
          },
      .start = pressCalibrate,
      .running = operationRunning,
      .progress = progressCount,
      .succeeded = [](FaultBench& b) { return b.logs("SYS:ADC Calibration has complited"); },
      .stop = stopCalibration,
  });
  rows.push_back({
      .name = "DataCopy",
      .meterFaultsApply = false,
      .midway = 5 * kSecond,
      .bound = 30 * kMinute,
      .choose = loadCalibrationData,
      .start =
          [](FaultBench& b) {
            b.prompts.messageAnswers.push_back(MessageAnswer::Yes);
            b.calibButton(calib::kCopyData).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->dataCopy().running(); },
      .progress = [](FaultBench& b) -> long {
        return b.window->dataCopy().CopyStage * 1000 + b.window->dataCopy().CopyIndex;
      },
      .succeeded =
          [](FaultBench& b) {
            return !b.window->dataCopy().running() &&
                   b.window->dataCopy().lastEnd() == CopyEnd::Completed;
          },
      .stop = [](FaultBench&) {},
  });
  rows.push_back({
      .name = "EepromRead",
      .meterFaultsApply = false,
      .midway = 500,
      .bound = 0,
      .start =
          [](FaultBench& b) {
            b.window->eepromImage = {};
            b.setupButton(setup::kReadEeprom).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench&) { return false; },
      .progress = [](FaultBench& b) -> long {
        return b.window->setupPage().controls().get<ProgressBar>(setup::kCopyProgress).position();
      },
      .succeeded =
          [](FaultBench& b) { return b.window->eepromImage.sourceModel.rfind("OX3-24HD", 0) == 0; },
      .stop = [](FaultBench&) {},
  });
  rows.push_back({
      .name = "EepromWrite",
      .meterFaultsApply = false,
      .midway = 500,
      .bound = 0,
      .choose =
          [](FaultBench& b) {
            b.setupButton(setup::kReadEeprom).click();
            b.loop.runFor(0);
          },
      .start =
          [](FaultBench& b) {
            b.window->setupPage().controls().get<ProgressBar>(setup::kCopyProgress).setPosition(0);
            b.setupButton(setup::kWriteEeprom).click();
            b.loop.runFor(0);
            ModelessDialog* confirm = b.window->copyConfirmation();
            if (confirm && confirm->isShown()) {
              confirm->controls().get<Button>(dialog_ids::kOk).click();
              b.loop.runFor(0);
            }
          },
      .running = [](FaultBench&) { return false; },
      .progress = [](FaultBench& b) -> long {
        return b.window->setupPage().controls().get<ProgressBar>(setup::kCopyProgress).position();
      },
      .succeeded =
          [](FaultBench& b) {
            return b.window->setupPage()
                       .controls()
                       .get<ProgressBar>(setup::kCopyProgress)
                       .position() == 100;
          },
      .stop = [](FaultBench&) {},
  });
  rows.push_back({
      .name = "Aging",
      .meterFaultsApply = true,
      .midway = 30 * kSecond,
      .bound = 30 * kMinute,
      .choose =
          [](FaultBench& b) {
            auto& setup = b.window->setupPage().controls();
            setup.get<Edit>(setup::kMeasurePeriod).type("1");
            setup.get<Edit>(setup::kAgingTime).type("2");
          },
      .start =
          [](FaultBench& b) {
            b.setupButton(setup::kAgingStart).click();
            b.loop.runFor(0);
          },
      .running = [](FaultBench& b) { return b.window->runner().state().OperationCode == kAging; },
      .progress = [](FaultBench& b) -> long { return b.window->aging().elapsed(); },
      .succeeded =
          [](FaultBench& b) {
            return !operationRunning(b) && b.window->aging().lines().size() == 3;
          },
      .stop =
          [](FaultBench& b) {
            if (b.window->runner().state().OperationCode == kAging)
              b.setupButton(setup::kAgingStart).click();
          },
  });
  return rows;
}

}  // namespace

const std::vector<Procedure>& Procedures() {
  static const std::vector<Procedure> rows = procedures();
  return rows;
}

}  // namespace tintra::reliability
