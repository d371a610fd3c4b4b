#include "calibration/white_gain_readback.h"

#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"

namespace tintra {
namespace {

constexpr Millis kFirstRequest = 500;
constexpr Millis kNextRow = 500;
constexpr Millis kPresetSettle = 1000;
constexpr Millis kReplyWait = 200;

}  // namespace

bool WhiteGainReadBack::Start() {
  if (!ctx_.env.requireDevices(kName)) return false;
  ctx_.env.run().OperationCode = kReadRgbGains;
  ctx_.env.run().OperationStep = 0;
  gains_ = {};
  ctx_.env.loop.killTimer(kMeterSetupTimer);
  ctx_.env.loop.setTimer(kRequestTimer, kFirstRequest);
  return true;
}

// The D-Cinema row selects its own preset (11000), or the monitor would answer with the gains of
// whatever preset it shows.
void WhiteGainReadBack::Step() {
  RunState& run = ctx_.env.run();
  const auto row = static_cast<std::size_t>(run.OperationStep);
  if (row < ctx_.whiteTargets.size()) {
    MonitorLink link = ctx_.env.monitor();
    SendMonitorCommand(link, run.OperationCode, MonitorCommand::SetColorTemperature,
                       WhiteRowTemperatureCode(ctx_.whiteTargets[row], false), kPresetSettle);
    PurgeMonitorLink(link);
    QueryMonitor(link, MonitorCommand::GetRgbGain);
    ctx_.env.loop.sleep(kReplyWait);
    if (auto read = DecodeRgbGainReply(ReadMonitorReply(link))) {
      gains_[row] = *read;
      ctx_.onGainsRead(static_cast<int>(row), *read);
    }
  }
  if (++run.OperationStep >= ctx_.whiteTargets.size()) {
    run.OperationCode = kIdle;
    run.OperationStep = 0;
    ctx_.env.runner.finish(RunOutcome::Completed(kName));
  }
  ctx_.env.loop.setTimer(kRequestTimer, kNextRow);
}

void WhiteGainReadBack::endOnSilentDevice(RunEnd silent) {
  ctx_.env.sound.play(kErrorSound, false);
  end(silent);
}

void WhiteGainReadBack::end(RunEnd how) {
  const std::string message = ctx_.close(how);
  ctx_.env.runner.finish(OutcomeOf(kName, how, message));
}

}  // namespace tintra
