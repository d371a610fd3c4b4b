#include "calibration/calibration_procedure.h"

#include <algorithm>

#include "calibration/calibration_endings.h"

namespace tintra {

void CalibrationProcedure::stop() {
  if (!running()) return;
  StopCalibration(context_, kCalibrationStoppedByUser);
  context_.env.runner.finish(RunOutcome::Stopped(name(), kCalibrationStoppedByUser));
}

void CalibrationProcedure::endOnSilentDevice(RunEnd silent) {
  const bool monitorSilent = silent == RunEnd::MonitorSilent;
  const char* message = monitorSilent ? kCalibrationMonitorSilent : kCalibrationMeterSilent;
  context_.sound.play(kErrorSound, false);
  StopCalibration(context_, message);
  context_.env.runner.finish(OutcomeOf(name(), silent, message));
}

bool CalibrationProcedure::running() const {
  const std::vector<int> codes = operationCodes();
  return std::find(codes.begin(), codes.end(), context_.OperationCode) != codes.end();
}

}  // namespace tintra
