// The ADC calibration and the colour-data copy in the main window: their steps, what they reach
// of the window, and the start of the copy.
#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"
#include "pages/calibration_ids.h"

namespace tintra {

using namespace main_window;

namespace {

constexpr Millis kMarkerSettle = 10;
constexpr Millis kFirstCopyStep = 1000;

constexpr const char* kCopyRefusedWhileRunning =
    "Calibration data is not copied: a procedure is running. Copy it when the procedure has "
    "ended.";

}  // namespace

void CTintraDlg::registerMonitorProcedures() {
  auto adc = [this] {
    auto context = calibrationContext();
    StepAdc(context);
  };
  RegisterStep(kCalibrateAdcRgb, adc);
  RegisterStep(kCalibrateAdcYpbpr, adc);
}

void CTintraDlg::createMonitorProcedures() {
  dataCopy_ = std::make_unique<DataCopy>(DataCopyContext{
      runEnvironment(),
      *calib_,
      whiteTargets_,
      [this](int monitorBytes) {
        showLampChanges(lamps_.updateMonitor(monitorBytes));
        return lamps_.monitorLit();
      },
      [this] { SetControlsEnabled(true, 0); },
  });
  runner_.add(*dataCopy_);
  createAging();
}

// "Copy" of the Calibration page, after its confirmation: the page has set the progress bar's
// range to the steps it plans.
bool CTintraDlg::startDataCopy() {
  if (!requireMonitor()) {
    runner_.finish(RunOutcome::Failed(DataCopy::kName, FailureKind::NotStarted,
                                      *MissingConnection(false, true)));
    return false;
  }
  // The copy stops the measurement cycle, which a running procedure needs.
  if (procedureRunning()) {
    log_.LogLine(kLogSystem, kCopyRefusedWhileRunning);
    runner_.finish(
        RunOutcome::Failed(DataCopy::kName, FailureKind::NotStarted, kCopyRefusedWhileRunning));
    env_.prompts.showMessage(
        {kCopyRefusedWhileRunning, "", MessageButtons::Ok, MessageIcon::Warning});
    return true;
  }
  send(MonitorCommand::DrawTargetMarker, kTargetMarkerHidden, kMarkerSettle);
  // The completion tick too: one still due would restart the idle cycle beside the copy.
  killTimers(kMeterSetupTimer, kCompletionTimer);
  dataCopy_->Start(calib_->calibrationData);
  ProgressTotal = calib_->controls().get<ProgressBar>(calib::kProgress).upper();
  // Nothing else may start while the copy runs, nor the copy again.
  measure_->EnableMeasureControls(false, false);
  calib_->EnableForOperation(false, false);
  setup_->EnableSetupControls(false);
  controls_.control(kContinuously).setEnabled(false);
  controls_.control(kMeasure).setEnabled(false);
  log_.LogLine(kLogSystem, "Copying data to a monitor now. Please wait until it completes.");
  setTimer(kDataCopyTimer, kFirstCopyStep);
  return true;
}

void CTintraDlg::dataCopyTick() {
  dataCopy_->StepDataCopy();
}

}  // namespace tintra
