// The watch over the calibrations: one whose monitor or meter falls silent
// ends with a message rather than waiting for a reply that never comes.
#include "app/procedure_watch.h"

#include "app/tintra_dlg.h"

namespace tintra {

namespace {

// The calibrations and monitor procedures; the uniformity run is watched by the runner.
bool watched(int code) {
  if (code == kCalibrateUniformity) return false;
  return code >= kCalibrateColorTemperature && code <= kCalibrateAdcYpbpr;
}

}  // namespace

bool CTintraDlg::endProcedureIfDeviceSilent(const DeviceSigns& signs) {
  if (!watched(OperationCode)) {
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
