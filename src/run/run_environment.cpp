#include "run/run_environment.h"

#include "run/log_pane.h"

namespace tintra {

bool RunEnvironment::requireDevices(std::string_view procedure) const {
  const bool monitorOk = monitorConnected();
  const bool meterOk = meterConnected();
  if (RequireConnection(monitorOk, meterOk, log, sound)) return true;
  runner.finish(RunOutcome::Failed(procedure, FailureKind::NotStarted,
                                   *MissingConnection(monitorOk, meterOk)));
  return false;
}

}  // namespace tintra
