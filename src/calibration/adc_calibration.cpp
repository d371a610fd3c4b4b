#include "calibration/adc_calibration.h"

#include <string_view>

#include "run/operation_codes.h"
#include "calibration/run_progress.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_reply.h"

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

// OperationStep: bits 0–7 the step, bits 8–15 the input-source queries left unanswered so far.
constexpr std::uint32_t kStepMask = 0xFF;
constexpr std::uint32_t kUnansweredShift = 8;
// A monitor that has not told its input source after this many queries never will.
constexpr std::uint32_t kMostUnansweredQueries = 3;

std::uint32_t stepOf(std::uint32_t word) {
  return word & kStepMask;
}
std::uint32_t unansweredQueriesOf(std::uint32_t word) {
  return word >> kUnansweredShift;
}

// Ends the run with `message`, the controls unlocked.
Millis fail(CalibrationContext& c, std::string_view message) {
  c.OperationCode = kIdle;
  c.OperationStep = 0;
  c.host.SetControlsEnabled(true, 0);
  c.log(message);
  return kNextStep;
}

std::optional<std::uint8_t> ask(CalibrationContext& c, MonitorCommand query) {
  QueryMonitor(c.monitor, query);
  c.loop.sleep(kReplyWait);
  return DecodeStatusReply(ReadMonitorReply(c.monitor));
}

// Step 0: the next request tick's delay; the step stays while the input had to be changed.
Millis checkSource(CalibrationContext& c) {
  c.log("Check input source");
  const auto source = ask(c, MonitorCommand::GetInputSource);
  if (!source) {
    const std::uint32_t unanswered = unansweredQueriesOf(c.OperationStep) + 1;
    if (unanswered >= kMostUnansweredQueries)
      return fail(c, "Fail: the monitor does not report its input source.");
    c.OperationStep = kCheckSource | unanswered << kUnansweredShift;
  }
  const bool ypbpr = c.OperationCode == kCalibrateAdcYpbpr;
  const std::uint8_t wanted = ypbpr ? kYpbprSource : kRgbSource;
  if (source == wanted) {
    c.OperationStep = kCheckSignal;
    return kNextStep;
  }
  // Without a reply the input is set all the same, but the log must not claim it was another.
  if (!source)
    c.log(ypbpr ? "No reply to the input source query: setting it to YPbPr."
                : "No reply to the input source query: setting it to RGB.");
  else
    c.log(ypbpr ? "Change the input source to YPbPr!" : "Changed the input source to RGB!");
  c.send(MonitorCommand::SetInputSource, wanted, kCommandSettle);
  return kAfterInputChange;
}

Millis checkSignal(CalibrationContext& c) {
  c.log("Check Signal");
  if (ask(c, MonitorCommand::GetMonitorStatus) == kSignalPresent) {
    c.OperationStep = kDrawPattern;
    return kNextStep;
  }
  return fail(c, "Fail: No input Signal!!");
}

Millis drawPattern(CalibrationContext& c) {
  c.OperationStep = kStartCalibration;
  if (ask(c, MonitorCommand::GetPatternStatus) != kPatternReady) return kWithoutPattern;
  c.send(MonitorCommand::DrawCustomPattern, kInputCalibrationPattern, kCommandSettle);
  return kAfterPattern;
}

// The monitor calibrates its input by itself; the run waits for it.
Millis startCalibration(CalibrationContext& c) {
  c.send(MonitorCommand::StartAutoColorCalibration, kStartAuto, kCommandSettle);
  c.OperationStep = kStartCalibration + 1;
  return kAutoCalibrationWait;
}

Millis finish(CalibrationContext& c) {
  c.OperationCode = kIdle;
  c.host.SetControlsEnabled(true, 0);
  c.log("ADC Calibration has complited");
  return kNextStep;
}

}  // namespace

void StepAdc(CalibrationContext& context) {
  Millis next = 0;
  switch (stepOf(context.OperationStep)) {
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
  context.setTimer(kRequestTimer, next);
  ShowRunProgress(context.page, static_cast<int>(stepOf(context.OperationStep)),
                  context.ProgressTotal);
  if (context.OperationCode == kIdle) context.OperationStep = 0;
}

}  // namespace tintra
