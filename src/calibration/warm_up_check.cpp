#include "calibration/warm_up_check.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"
#include "run/log_pane.h"

namespace tintra {
namespace {

constexpr Millis kPatternSettle = 10;
constexpr Millis kFirstRequest = 3000;  // the first white settles as the quick LUT's does
constexpr Millis kPatchSettle = 2000;   // a full-field patch changed
constexpr Millis kRequestAfterEnd = 100;
constexpr int kWhiteLevel = 255;

long minutesOf(Millis span) {
  return static_cast<long>(span / 60'000);
}

}  // namespace

bool WarmUpCheck::running() const {
  return env_.run().OperationCode == kCheckWarmUp;
}

void WarmUpCheck::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  MonitorLink link = env_.monitor();
  SendMonitorCommand(link, env_.run().OperationCode, command, value, sleepMs);
}

void WarmUpCheck::draw(int level) {
  send(MonitorCommand::DrawPattern, PackRgb(level, level, level), kPatternSettle);
}

bool WarmUpCheck::Start(Millis limit) {
  if (env_.run().OperationCode != kIdle) return false;
  if (!env_.requireDevices(kName)) return false;
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) env_.loop.killTimer(id);
  limit_ = limit;
  startedAt_ = env_.loop.now();
  samples_.clear();
  steadyAfter_.reset();
  env_.run().OperationCode = kCheckWarmUp;
  env_.run().OperationStep = 0;
  env_.run().ProgressCount = 0;
  env_.lockControls(false, ControlLock::Calibrating);
  env_.log.LogLine(kCheckWarmUp, "Warm-up check: white and grey read until the panel holds still");
  send(MonitorCommand::DrawTargetMarker, kTargetMarkerHidden, kPatternSettle);
  draw(kWhiteLevel);
  env_.loop.setTimer(kRequestTimer, kFirstRequest);
  return true;
}

// Step n takes the n-th reading: white at even steps, the grey of the same pair at odd ones.
// Each pair is judged with those before it; the next pair follows at the watch's spacing.
void WarmUpCheck::Step() {
  const std::uint32_t step = env_.run().OperationStep;
  const Millis now = env_.loop.now();
  LogReading(env_.log, kCheckWarmUp, env_.reading);
  env_.run().OperationStep = step + 1;
  if (step % 2 == 0) {
    samples_.push_back({now, PanelXyzOf(env_.reading), {}});
    draw(kWarmUpGrey);
    env_.loop.setTimer(kRequestTimer, kPatchSettle);
    return;
  }
  WarmUpSample& sample = samples_.back();
  sample.grey = PanelXyzOf(env_.reading);
  env_.run().ProgressCount = static_cast<std::int32_t>(samples_.size());
  char text[128];
  if (PanelIsStable(samples_)) {
    steadyAfter_ = now - startedAt_;
    std::snprintf(text, sizeof text, "Warm-up check: the panel is steady after %ld min",
                  minutesOf(*steadyAfter_));
    finish(RunOutcome::Completed(kName), text);
    return;
  }
  if (now - startedAt_ >= limit_) {
    std::snprintf(text, sizeof text, "Warm-up check: the panel still drifts after %ld min",
                  minutesOf(now - startedAt_));
    finish(RunOutcome::Failed(kName, FailureKind::TargetNotReached, text), text);
    return;
  }
  draw(kWhiteLevel);
  env_.loop.setTimer(kRequestTimer, std::max(kPatchSettle, kWarmUpSpacing - (now - sample.at)));
}

void WarmUpCheck::Stop() {
  if (running())
    finish(OutcomeOf(kName, RunEnd::StoppedByOperator, kWarmUpStoppedByUser), kWarmUpStoppedByUser);
}

void WarmUpCheck::endOnSilentDevice(RunEnd silent) {
  const char* message =
      silent == RunEnd::MonitorSilent ? kWarmUpStoppedMonitorSilent : kWarmUpStoppedMeterSilent;
  finish(OutcomeOf(kName, silent, message), message);
}

void WarmUpCheck::finish(RunOutcome outcome, const std::string& message) {
  // A silent monitor hears nothing more; one that answers gets its own picture back.
  if (outcome.failure != FailureKind::MonitorSilent)
    send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOff, kPatternSettle);
  env_.run().ProgressCount = 0;
  env_.run().OperationCode = kIdle;
  env_.run().OperationStep = 0;
  env_.lockControls(true, ControlLock::Unlocked);
  env_.loop.setTimer(kRequestTimer, kRequestAfterEnd);
  env_.log.LogLine(kLogSystem, message);
  env_.runner.finish(std::move(outcome));
}

}  // namespace tintra
