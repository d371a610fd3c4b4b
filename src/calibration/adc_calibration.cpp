#include "calibration/adc_calibration.h"

#include "app/app_ids.h"
#include "calibration/run_progress.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_reply.h"
#include "platform/log_sink.h"

namespace tintra {
namespace {

// The monitor's input-source codes the two runs expect.
constexpr std::uint8_t kYpbprSource = 8;
constexpr std::uint8_t kRgbSource = 10;
constexpr std::uint8_t kSignalPresent = 1;
constexpr std::uint8_t kPatternReady = 1;
constexpr std::uint32_t kInputCalibrationPattern = 0;
constexpr std::uint32_t kStartAuto = 1;

constexpr Millis kReplyWait = 200;
constexpr Millis kCommandSettle = 10;
constexpr Millis kAfterInputChange = 3000;  // the monitor locks to the new input meanwhile
constexpr Millis kNextStep = 300;
constexpr Millis kAfterPattern = 4000;
constexpr Millis kWithoutPattern = 100;
constexpr Millis kAutoCalibrationWait = 3000;

enum Step : std::uint32_t { kCheckSource = 0, kCheckSignal, kDrawPattern, kStartCalibration };

std::optional<std::uint8_t> ask(MonitorLink& monitor, MonitorCommand query) {
  QueryMonitor(monitor, query);
  monitor.loop.sleep(kReplyWait);
  return DecodeStatusReply(ReadMonitorReply(monitor));
}

// Step 0: the next request tick's delay; the step stays while the input had to be changed.
Millis checkSource(AdcContext& c) {
  c.monitor.log.LogLine(kLogSystem, "Check input source");
  const auto source = ask(c.monitor, MonitorCommand::GetInputSource);
  const bool ypbpr = c.OperationCode == kCalibrateAdcYpbpr;
  const std::uint8_t wanted = ypbpr ? kYpbprSource : kRgbSource;
  if (source == wanted) {
    c.OperationStep = kCheckSignal;
    return kNextStep;
  }
  c.monitor.log.LogLine(
      kLogSystem, ypbpr ? "Change the input source to YPbPr!" : "Changed the input source to RGB!");
  SendMonitorCommand(c.monitor, c.OperationCode, MonitorCommand::SetInputSource, wanted,
                     kCommandSettle);
  return kAfterInputChange;
}

Millis checkSignal(AdcContext& c) {
  c.monitor.log.LogLine(kLogSystem, "Check Signal");
  if (ask(c.monitor, MonitorCommand::GetMonitorStatus) == kSignalPresent) {
    c.OperationStep = kDrawPattern;
    return kNextStep;
  }
  c.OperationCode = kIdle;
  c.OperationStep = 0;
  c.setControlsEnabled(true, 0);
  c.monitor.log.LogLine(kLogSystem, "Fail: No input Signal!!");
  return kNextStep;
}

Millis drawPattern(AdcContext& c) {
  c.OperationStep = kStartCalibration;
  if (ask(c.monitor, MonitorCommand::GetPatternStatus) != kPatternReady) return kWithoutPattern;
  SendMonitorCommand(c.monitor, c.OperationCode, MonitorCommand::DrawCustomPattern,
                     kInputCalibrationPattern, kCommandSettle);
  return kAfterPattern;
}

// The monitor calibrates its input by itself; the run waits for it.
Millis startCalibration(AdcContext& c) {
  SendMonitorCommand(c.monitor, c.OperationCode, MonitorCommand::StartAutoColorCalibration,
                     kStartAuto, kCommandSettle);
  c.OperationStep = kStartCalibration + 1;
  return kAutoCalibrationWait;
}

Millis finish(AdcContext& c) {
  c.OperationCode = kIdle;
  c.setControlsEnabled(true, 0);
  c.monitor.log.LogLine(kLogSystem, "ADC Calibration has complited");
  return kNextStep;
}

}  // namespace

void StepAdc(AdcContext& context) {
  Millis next = 0;
  switch (context.OperationStep) {
    case kCheckSource:
      next = checkSource(context);
      break;
    case kCheckSignal:
      next = checkSignal(context);
      break;
    case kDrawPattern:
      next = drawPattern(context);
      break;
    case kStartCalibration:
      next = startCalibration(context);
      break;
    default:
      next = finish(context);
      break;
  }
  context.monitor.loop.setTimer(kRequestTimer, next);
  ShowRunProgress(context.page, static_cast<int>(context.OperationStep), context.ProgressTotal);
  if (context.OperationCode == kIdle) context.OperationStep = 0;
}

}  // namespace tintra
