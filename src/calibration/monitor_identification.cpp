/*
 * Identifies the monitor in timed steps on kIdentifyTimer. The serial mode is switched first, then
 * the version, calibration ID and backlight are each queried on one tick and read on the next, and
 * the probe marker is drawn. step_ holds the next step: Start sets it, and Forget or end clear it,
 * so that later ticks do nothing. Each decoded answer is stored in identity_, passed to its
 * callback and logged. The last tick judges the run by the version alone, arms the meter set-up
 * timer and gives the outcome to the runner.
 */
#include "calibration/monitor_identification.h"

#include <cstdio>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"
#include "monitor/monitor_reply.h"

namespace tintra {
namespace {

constexpr Millis kFirstStep = 10;
constexpr Millis kReplyWait = 200;
constexpr Millis kSerialModeSettle = 500;
constexpr Millis kMarkerSettle = 10;
constexpr Millis kAfterMarker = 300;
constexpr Millis kMeterSetUp = 10;

constexpr const char* kNoIdentification =
    "The monitor gave no usable reply to its identification; check its cable, power and port.";

}  // namespace

// Takes the first word after any leading spaces. For "  AB12 V1", begin is 2, end is 6 and the
// result is "AB12". A version that is empty or holds only spaces gives an empty model.
std::string MonitorModelOf(std::string_view version) {
  const auto begin = version.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const auto end = version.find(' ', begin);
  // When no space follows the word, npos is passed as the length, so the rest of the string is
  // kept.
  return std::string(version.substr(begin, end == std::string_view::npos ? end : end - begin));
}

void MonitorIdentification::Forget() {
  step_.reset();
  identity_ = {};
  versionUnreadable_ = false;
}

void MonitorIdentification::Start() {
  Forget();
  step_ = 0;
  ctx_.env.loop.setTimer(kIdentifyTimer, kFirstStep);
}

void MonitorIdentification::Step() {
  // Ticks that arrive after Forget, stop or end find no step and do nothing.
  if (!step_) return;
  MonitorLink link = ctx_.env.monitor();
  const int category = ctx_.env.run().OperationCode;
  Millis next = kReplyWait;
  switch (*step_) {
    case 0:
      SendMonitorCommand(link, category, MonitorCommand::ChangeMonitorSerialMode, 0, 0);
      next = kSerialModeSettle;
      break;
    case 1:
      // The reply to the serial-mode change is read and dropped before the version is asked for.
      ReadMonitorReply(link);
      QueryMonitor(link, MonitorCommand::GetMonitorVersion);
      break;
    case 2: {
      const Bytes reply = ReadMonitorReply(link);
      if (auto version = DecodeVersionReply(reply)) {
        identity_.version = *version;
        ctx_.onVersion(*version);
        ctx_.env.log.LogLine(kLogSystem, "Monitor = " + *version);
      } else {
        // An empty reply counts as silence. A non-empty reply that does not decode makes the final
        // step report a device error instead.
        versionUnreadable_ = !reply.empty();
      }
      QueryMonitor(link, MonitorCommand::GetMonitorCalibrationId);
      break;
    }
    case 3:
      if (auto id = DecodeCalibrationIdReply(ReadMonitorReply(link))) {
        identity_.calibrationId = *id;
        ctx_.onCalibrationId(*id);
        ctx_.env.log.LogLine(kLogSystem, "Calibration ID=" + *id);
      }
      QueryMonitor(link, MonitorCommand::GetBacklight);
      break;
    case 4:
      if (auto level = DecodeBacklightReply(ReadMonitorReply(link))) {
        identity_.backlight = *level;
        ctx_.onBacklight(*level);
        char line[48];
        std::snprintf(line, sizeof line, "Get Dimming Level(%d)", *level);
        ctx_.env.log.LogLine(kLogSystem, line);
      }
      SendMonitorCommand(link, category, MonitorCommand::DrawTargetMarker,
                         static_cast<std::uint32_t>(ctx_.probePosition), kMarkerSettle);
      // The indicator is given one more than the position sent in the marker command.
      ctx_.probeIndicator.DrawProbePosition(ctx_.probePosition + 1);
      next = kAfterMarker;
      break;
    // This is step 5, the tick after the marker. Only a missing version fails the run; a missing
    // calibration ID or backlight still completes it.
    default: {
      RunOutcome outcome = RunOutcome::Completed(kName);
      if (identity_.version.empty()) {
        ctx_.env.log.LogLine(kLogSystem, kNoIdentification);
        outcome = RunOutcome::Failed(
            kName, versionUnreadable_ ? FailureKind::DeviceError : FailureKind::MonitorSilent,
            kNoIdentification);
      }
      ctx_.env.run().OperationStep = 0;
      ctx_.env.loop.setTimer(kMeterSetupTimer, kMeterSetUp);
      end(std::move(outcome));
      // Returns before the counter and timer below, so no further identification tick is armed.
      return;
    }
  }
  ++*step_;
  ctx_.env.loop.setTimer(kIdentifyTimer, next);
}

void MonitorIdentification::stop() {
  if (running()) end(RunOutcome::Stopped(kName, {}));
}

void MonitorIdentification::endOnSilentDevice(RunEnd silent) {
  // Only a silent monitor ends a running identification; a silent meter does not.
  if (!running() || silent != RunEnd::MonitorSilent) return;
  ctx_.env.log.LogLine(kLogSystem, kNoIdentification);
  end(RunOutcome::Failed(kName, FailureKind::MonitorSilent, kNoIdentification));
}

void MonitorIdentification::end(RunOutcome outcome) {
  // Cleared first, so running() is false from here on and any pending tick does nothing.
  step_.reset();
  ctx_.env.runner.finish(std::move(outcome));
}

}  // namespace tintra
