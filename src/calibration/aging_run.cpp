#include "calibration/aging_run.h"

#include <cstdio>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"
#include "run/log_pane.h"

namespace tintra {
namespace {

constexpr int kReadingsPerMinute = 60;
constexpr Millis kFirstRequest = 1000;
constexpr Millis kAfterSetUp = 3000;
constexpr Millis kReadingDelay = 500;
constexpr Millis kIdleRestart = 1000;  // the idle cycle resumes, so the lamps keep watching
constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr const char* kPeriodMissing = "Select timer error";
constexpr const char* kRecordFull = "Aging record full: further lines are logged but not saved.";
constexpr const char* kMonitorSilent = "Aging stopped: the monitor does not answer.";
constexpr const char* kMeterSilent = "Aging stopped: the colorimeter does not answer.";

}  // namespace

void AgingRun::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  MonitorLink link = ctx_.env.monitor();
  SendMonitorCommand(link, ctx_.env.run().OperationCode, command, value, sleepMs);
}

bool AgingRun::StartOrStop() {
  const bool stopping = running();
  // The stop wants both devices too; a run whose device has gone is ended by the watch.
  const RunEnvironment& env = ctx_.env;
  if (stopping
          ? !RequireConnection(env.monitorConnected(), env.meterConnected(), env.log, env.sound)
          : !env.requireDevices(kName))
    return false;
  RunState& run = ctx_.env.run();
  run.OperationStep = 0;
  settings_ = ctx_.settings();
  if (settings_.periodMinutes <= 0) {
    ctx_.env.log.LogLine(kLogSystem, kPeriodMissing);
    ctx_.env.runner.finish(RunOutcome::Failed(kName, FailureKind::NotStarted, kPeriodMissing));
    return true;
  }
  if (stopping) {
    stop();
    return true;
  }
  lines_.clear();
  run.OperationCode = kAging;
  ctx_.onRunningChanged(true);
  ctx_.env.loop.setTimer(kRequestTimer, kFirstRequest);
  return true;
}

void AgingRun::Step() {
  const int total = settings_.timeMinutes * kReadingsPerMinute;
  const int period = settings_.periodMinutes * kReadingsPerMinute;
  RunState& run = ctx_.env.run();
  if (run.OperationStep == 0) {
    begin();
    ctx_.showProgress(0, total);
    return;
  }
  if (tick_ < total) {
    ctx_.showProgress(tick_, total);
    ++tick_;
  }
  if (run.OperationStep == 2 && periodTick_ < period) {
    ++periodTick_;
    ctx_.env.loop.setTimer(kRequestTimer, kReadingDelay);
    return;
  }
  record();
  run.OperationStep = 2;
  if (tick_ < total) {
    periodTick_ = 0;
    ctx_.env.loop.setTimer(kRequestTimer, kReadingDelay);
    return;
  }
  end();
  ctx_.env.runner.finish(RunOutcome::Completed(kName));
  if (settings_.calibrateAfter) ctx_.startCalibration();
}

// A white screen at the monitor's own processing; the first reading a request later.
void AgingRun::begin() {
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) ctx_.env.loop.killTimer(id);
  ctx_.env.log.LogLine(kLogSystem, "Start Aging");
  send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOn, 3000);
  send(MonitorCommand::DrawPattern, kWhite, 1000);
  send(MonitorCommand::SetCscGamma, kColorProcessingBypassed, 4000);
  ctx_.env.run().OperationStep = 1;
  lines_.clear();
  lineCount_ = 0;
  periodTick_ = 0;
  tick_ = 0;
  ctx_.env.loop.setTimer(kRequestTimer, kAfterSetUp);
}

void AgingRun::record() {
  const ColorReading& r = ctx_.env.reading;
  char line[160];
  std::snprintf(line, sizeof line, "Time:%d  [x:%6.4lf y:%6.4lf Lv:%6.2lf T:%5d Δuv:%6.4lf]",
                lineCount_++, r.x, r.y, r.lv, r.cct, r.deltaUv);
  ctx_.env.log.LogLine(kLogAging, line);
  if (lines_.size() < kLineCapacity) {
    lines_.emplace_back(line);
    if (lines_.size() == kLineCapacity) ctx_.env.log.LogLine(kLogSystem, kRecordFull);
  }
}

void AgingRun::stop() {
  end();
  ctx_.env.runner.finish(RunOutcome::Stopped(kName, {}));
}

void AgingRun::endOnSilentDevice(RunEnd silent) {
  const bool monitor = silent == RunEnd::MonitorSilent;
  ctx_.env.sound.play(kErrorSound, false);
  end();
  const char* why = monitor ? kMonitorSilent : kMeterSilent;
  ctx_.env.log.LogLine(kLogSystem, why);
  ctx_.env.runner.finish(RunOutcome::Failed(
      kName, monitor ? FailureKind::MonitorSilent : FailureKind::MeterSilent, why));
}

void AgingRun::end() {
  ctx_.env.run().OperationCode = kIdle;
  ctx_.onRunningChanged(false);
  ctx_.env.loop.setTimer(kRequestTimer, kIdleRestart);
}

}  // namespace tintra
