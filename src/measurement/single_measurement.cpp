#include "measurement/single_measurement.h"

#include "run/log_pane.h"

namespace tintra {
namespace {

constexpr Millis kFirstRequest = 10;
constexpr Millis kIdleRestart = 500;  // the idle cycle goes on, the lamps watching both devices

}  // namespace

void SingleMeasurement::Start() {
  if (ctx_.env.run().OperationCode != kIdle) return;
  const bool meterOk = ctx_.env.meterConnected();
  if (!RequireConnection(true, meterOk, ctx_.env.log, ctx_.env.sound)) {
    ctx_.env.runner.finish(
        RunOutcome::Failed(kName, FailureKind::NotStarted, *MissingConnection(true, meterOk)));
    return;
  }
  ctx_.env.run().OperationCode = kSingleMeasurement;
  ctx_.env.loop.setTimer(kRequestTimer, kFirstRequest);
  ctx_.showWaiting(true);
}

void SingleMeasurement::Step() {
  reading_ = ctx_.env.reading;
  end(RunOutcome::Completed(kName));
}

void SingleMeasurement::endOnSilentDevice(RunEnd silent) {
  end(OutcomeOf(kName, silent, {}));
}

void SingleMeasurement::end(RunOutcome outcome) {
  ctx_.showWaiting(false);
  ctx_.env.run().OperationCode = kIdle;
  ctx_.env.loop.setTimer(kRequestTimer, kIdleRestart);
  ctx_.env.runner.finish(std::move(outcome));
}

}  // namespace tintra
