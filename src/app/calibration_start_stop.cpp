// "Calibrate"/"Stop" of the Calibration page: the start of a calibration run, with its first
// procedure and step total, and the stop of whatever procedure runs.
#include "app/tintra_dlg.h"
#include "calibration/calibration_endings.h"
#include "calibration/calibration_plan.h"
#include "monitor/monitor_commands.h"
#include "pages/calibration_ids.h"

namespace tintra {

using namespace main_window;

namespace {

constexpr Millis kExecutionSettle = 10;
constexpr Millis kColorCalibrationFirstRequest = 1500;
constexpr Millis kAdcFirstRequest = 1000;
constexpr std::int32_t kAdcProgressTotal = 5;
constexpr int kCentreProbePosition = 1;  // what the indicator shows for the screen's centre

constexpr const char* kNothingTickedMessage = "Not checked any calibration taget.";
constexpr const char* kColorSpaceStartMessage = "Start sRGB Calibration";

}  // namespace

bool CTintraDlg::StartOrStopCalibration() {
  RunState& run = runner_.state();
  if (!run.idle()) {
    if (Procedure* running = runner_.running()) running->stop();
    return false;
  }
  // The probe marker away from the centre asks for the uniformity measurement.
  if (probePosition != 0) return startUniformityFromCalibrationPage();
  const Ccalib& page = *calib_;
  if (page.sourceMode == 1 || page.sourceMode == 2) {
    // From its first step, even right after the input switch's last step.
    run.OperationStep = 0;
    run.ProgressTotal = kAdcProgressTotal;
    return startCalibration(page.sourceMode == 1 ? kCalibrateAdcRgb : kCalibrateAdcYpbpr,
                            kAdcFirstRequest);
  }
  int tickedRows = 0;
  for (const WhiteTarget& row : whiteTargets_) tickedRows += row.ticked ? 1 : 0;
  const CalibrationPlan plan = PlanColorCalibration({
      .colorTemperatureSelected = page.colorTemperatureSelected,
      .colorTemperatureCount = page.colorTemperatureCount,
      .gammaSelected = page.gammaSelected,
      .gammaStepCount = page.gammaStepCount(),
      .colorSpaceSelected = page.colorSpaceSelected,
      .colorSpaceCount = page.colorSpaceCount,
      .tickedWhiteRows = tickedRows,
      .quickLut = page.quickLut,
      .regammaAfterCalibration = setup_->settings().regammaAfterCalibration != 0,
      .hdrTable = page.hdrTable().has_value(),
  });
  run.ProgressCount = 0;
  probePosition = 0;
  run.OperationStep = 0;
  probeIndicator().DrawProbePosition(kCentreProbePosition);
  measure_->currentColorSpace = 0;
  if (page.gammaSelected) calibration_.gammaStepCount = page.gammaStepCount();
  run.ProgressTotal = plan.progressTotal;
  calibration_.run = {plan.stages, 0};
  if (plan.stages.empty()) {
    log_.LogLine(kLogSystem, kNothingTickedMessage);
    runner_.finish(
        RunOutcome::Failed(kCalibrationName, FailureKind::NotStarted, kNothingTickedMessage));
    return false;
  }
  const int code = OperationCodeOf(plan.stages.front());
  if (code == kCalibrateColorSpace || code == kCalibrateQuickLut)
    log_.LogLine(kLogSystem, kColorSpaceStartMessage);
  // A run that will write tables holds their folder from its start.
  for (const CalibrationStage stage : plan.stages) {
    const std::string_view tables = stage == CalibrationStage::ColorSpace ? colorSpace_->name()
                                    : stage == CalibrationStage::QuickLut ? quickLut_->name()
                                                                          : std::string_view();
    if (!tables.empty() && !tableRun_->lockFolder(tables)) return false;
  }
  return startCalibration(code, kColorCalibrationFirstRequest);
}

// Hands the run to the dispatcher: the first request tick comes after `firstRequest`.
bool CTintraDlg::startCalibration(int operationCode, Millis firstRequest) {
  killTimers(kMeterSetupTimer, kCompletionTimer);
  runner_.state().OperationCode = operationCode;
  tableRun_->forgetLutSetUp();
  // The ADC calibration switches the monitor's input itself; only colour runs say they calibrate.
  if (operationCode != kCalibrateAdcRgb && operationCode != kCalibrateAdcYpbpr)
    send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOn, kExecutionSettle);
  SetControlsEnabled(false, ControlLock::Calibrating);
  setTimer(kRequestTimer, firstRequest);
  auto& bar = calib_->controls().get<ProgressBar>(calib::kProgress);
  bar.setRange(0, runner_.state().ProgressTotal);
  bar.setStep(1);
  bar.setPosition(runner_.state().ProgressCount);
  calib_->setProgressText("0%");
  return true;
}

std::string CTintraDlg::closeCalibrationRun(RunEnd end) {
  return EndStoppedCalibration(*calibrationContext_, end);
}

}  // namespace tintra
