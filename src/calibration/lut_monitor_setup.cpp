#include "calibration/lut_monitor_setup.h"

#include "monitor/monitor_commands.h"
#include "run/operation_codes.h"

namespace tintra {
void LeaveLutSetUp(MonitorLink& monitor, int category, bool& setUp) {
  if (!setUp) return;
  setUp = false;
  // Left bypassed, the monitor would show every picture at full native gains, far off its
  // calibrated white.
  SendMonitorCommand(monitor, category, MonitorCommand::SetCscGamma, kColorProcessingOn,
                     kCscGammaSleep);
  monitor.log.LogLine(kLogSystem, "The monitor's color processing is on again, as before the run.");
}

}  // namespace tintra
