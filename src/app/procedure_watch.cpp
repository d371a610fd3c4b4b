// The watch over the calibrations: one whose monitor or meter falls silent
// ends with a message rather than waiting for a reply that never comes.
#include "app/tintra_dlg.h"
#include "calibration/calibration_endings.h"

namespace tintra {

namespace {

// The calibrations and monitor procedures; those behind the Procedure interface are watched by
// the runner.
bool watched(int code, const ProcedureRunner& runner) {
  if (runner.procedureOf(code)) return false;
  return code >= kCalibrateColorTemperature && code <= kCalibrateAdcYpbpr;
}

}  // namespace

bool CTintraDlg::endProcedureIfDeviceSilent(const DeviceSigns& signs) {
  if (!watched(OperationCode, runner_)) {
    watchedCode_ = kIdle;
    return false;
  }
  const Millis now = env_.loop.now();
  if (OperationCode != watchedCode_) {
    procedureWatch_.start(now);
    watchedCode_ = OperationCode;
  }
  const auto silent = procedureWatch_.check(signs, now);
  if (!silent) return false;
  const bool monitorSilent = *silent == RunEnd::MonitorSilent;
  watchedCode_ = kIdle;
  env_.sound.play(kErrorSound, false);
  stopCalibration(monitorSilent ? kCalibrationMonitorSilent : kCalibrationMeterSilent);
  return true;
}

}  // namespace tintra
