#include "calibration/input_source_switch.h"

#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"

namespace tintra {
namespace {

// Source codes by the Calibration page's choice (Digital, RGB, YPbPr): the two monitor families
// whose version begins "QRT" or "ZNK" number their inputs differently.
constexpr std::uint32_t kFamilySourceCodes[] = {15, 10, 8};
constexpr std::uint32_t kOtherSourceCodes[] = {11, 10, 7};

constexpr Millis kCommandSettle = 10;
constexpr Millis kNextStep = 100;

bool numbersInputsByFamily(const std::string& version) {
  const std::string prefix = version.substr(0, 3);
  return prefix == "QRT" || prefix == "ZNK";
}

}  // namespace

bool InputSourceSwitch::Start() {
  if (!ctx_.env.requireDevices(kName)) return false;
  ctx_.env.run().OperationCode = kChangeInputSource;
  ctx_.env.run().OperationStep = 0;
  sourceSet_.reset();
  return true;
}

void InputSourceSwitch::Step() {
  RunState& run = ctx_.env.run();
  MonitorLink link = ctx_.env.monitor();
  if (run.OperationStep == 0) {
    SendMonitorCommand(link, run.OperationCode, MonitorCommand::PlayMonitor, 0, kCommandSettle);
  } else if (run.OperationStep == 1) {
    const int mode = ctx_.sourceMode();
    if (mode >= 0 && mode <= 2) {
      const auto index = static_cast<std::size_t>(mode);
      sourceSet_ = numbersInputsByFamily(ctx_.monitorVersion()) ? kFamilySourceCodes[index]
                                                                : kOtherSourceCodes[index];
      SendMonitorCommand(link, run.OperationCode, MonitorCommand::SetInputSource, *sourceSet_,
                         kCommandSettle);
    }
  } else {
    run.OperationCode = kIdle;
    run.OperationStep = 0;
    ctx_.env.runner.finish(RunOutcome::Completed(kName));
  }
  // After the last step too: a calibration started next sets its own first step.
  ++run.OperationStep;
  ctx_.env.loop.setTimer(kRequestTimer, kNextStep);
}

void InputSourceSwitch::endOnSilentDevice(RunEnd silent) {
  ctx_.env.sound.play(kErrorSound, false);
  end(silent);
}

void InputSourceSwitch::end(RunEnd how) {
  const std::string message = ctx_.close(how);
  ctx_.env.runner.finish(OutcomeOf(kName, how, message));
}

}  // namespace tintra
