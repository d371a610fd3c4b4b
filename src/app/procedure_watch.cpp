// The watch over the calibrations and the aging run: one whose monitor or meter falls silent
// ends with a message rather than waiting for a reply that never comes.
#include "app/procedure_watch.h"

#include "app/tintra_dlg.h"

namespace tintra {

namespace {

// The calibrations and monitor procedures, and the aging run; the uniformity run keeps its own.
bool watched(int code) {
  if (code == kCalibrateUniformity) return false;
  return (code >= kCalibrateColorTemperature && code <= kCalibrateAdcYpbpr) || code == kAging;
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
  if (OperationCode == kAging) {
    endAging();
    log_.LogLine(kLogSystem, monitorSilent ? kAgingMonitorSilent : kAgingMeterSilent);
  } else {
    stopCalibration(monitorSilent ? kCalibrationMonitorSilent : kCalibrationMeterSilent,
                    !monitorSilent);
  }
  return true;
}

}  // namespace tintra
