// The watch over the calibrations: one whose monitor or meter falls silent
// ends with a message rather than waiting for a reply that never comes.
#include "app/procedure_watch.h"

#include "app/tintra_dlg.h"

namespace tintra {

namespace {

// The calibrations and monitor procedures.
bool watched(int code) {
  return code >= kCalibrateColorTemperature && code <= kCalibrateAdcYpbpr;
}

}  // namespace

bool CTintraDlg::endProcedureIfDeviceSilent(const DeviceSigns& signs) {
  // A procedure behind the Procedure interface is watched by the runner.
  if (!watched(OperationCode) || runner_.procedureOf(OperationCode) != nullptr) {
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
  stopCalibration(monitorSilent ? kCalibrationMonitorSilent : kCalibrationMeterSilent,
                  !monitorSilent);
  return true;
}

}  // namespace tintra
