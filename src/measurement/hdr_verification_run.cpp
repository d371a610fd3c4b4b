// The HDR verification run.
#include "measurement/hdr_verification_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "measurement/hdr_verification_texts.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"
#include "run/log_pane.h"
#include "run/operation_codes.h"

namespace tintra {
namespace {

constexpr Millis kProcessingSettle = 4000;  // the colour processing switched on or off
constexpr Millis kColorSpaceSettle = 3000;
constexpr Millis kGainSettle = 200;
constexpr Millis kPatternSettle = 10;
constexpr Millis kFirstRequest = 1000;
constexpr Millis kNextReading = 3000;
constexpr Millis kRequestAfterEnd = 100;
constexpr int kFullCode = 255;
// The grey whose reading gives the response's exponent: dark, where a code step costs most.
constexpr int kProbeGreyCode = 64;

// Black, white, red, green, blue at full drive and the dark grey, drawn as they are.
constexpr std::array<std::array<int, 3>, HdrVerificationRun::kProbeCount> kProbeCodes{{
    {0, 0, 0},
    {kFullCode, kFullCode, kFullCode},
    {kFullCode, 0, 0},
    {0, kFullCode, 0},
    {0, 0, kFullCode},
    {kProbeGreyCode, kProbeGreyCode, kProbeGreyCode},
}};
enum Probe : std::size_t { kBlack, kWhite, kRed, kGreen, kBlue, kGrey };

Tristimulus tristimulusOf(const ColorReading& reading) {
  return TristimulusFromXyY(reading.x, reading.y, reading.lv);
}

}  // namespace

bool HdrVerificationRun::running() const {
  return env_.run().OperationCode == kVerifyHdr;
}

void HdrVerificationRun::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  MonitorLink link = env_.monitor();
  SendMonitorCommand(link, env_.run().OperationCode, command, value, sleepMs);
}

bool HdrVerificationRun::Start(HdrVerificationRequest request) {
  if (env_.run().OperationCode != kIdle || !request.lut) return false;
  if (!env_.requireDevices(kName)) return false;
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) env_.loop.killTimer(id);
  request_ = std::move(request);
  reference_.reset();
  patches_.clear();
  results_.clear();
  env_.run().OperationCode = kVerifyHdr;
  env_.run().OperationStep = 0;
  env_.run().ProgressCount = 0;
  env_.lockControls(false, ControlLock::Measuring);
  if (onRunningChanged) onRunningChanged(true);
  env_.log.LogLine(kVerifyHdr, "HDR verification of " +
                                   std::string(HdrTransferName(request_.intent.transfer)) +
                                   " through the LUT " + request_.lutName);
  env_.loop.setTimer(kRequestTimer, kFirstRequest);
  return true;
}

void HdrVerificationRun::draw(const std::array<int, 3>& codes) {
  drawn_ = codes;
  send(MonitorCommand::DrawPattern, PackRgb(codes[0], codes[1], codes[2]), kPatternSettle);
}

// Items 0 … kProbeCount − 1 are the probes, drawn as they are; the patches follow through the
// table.
void HdrVerificationRun::drawItem(std::size_t index) {
  if (index < kProbeCount) {
    draw(kProbeCodes[index]);
    return;
  }
  const Rgb out = ApplyTetrahedral(*request_.lut, patches_[index - kProbeCount].signal);
  std::array<int, 3> codes{};
  for (std::size_t c = 0; c < 3; ++c) {
    exact_[c] = std::clamp(out[c], 0.0, 1.0) * kFullCode;
    codes[c] = static_cast<int>(std::lround(exact_[c]));
  }
  draw(codes);
}

// The last probe read: the display range and the response are known, and with them the targets
// and the patches.
void HdrVerificationRun::readProbe(std::size_t index) {
  probes_[index] = tristimulusOf(env_.reading);
  if (index + 1 < kProbeCount) return;
  request_.intent.display = {probes_[kBlack].Y, probes_[kWhite].Y};
  response_ = FitCodeResponse(probes_[kBlack], {probes_[kRed], probes_[kGreen], probes_[kBlue]},
                              kProbeGreyCode, probes_[kGrey]);
  reference_.emplace(request_.intent);
  patches_ = HdrVerificationPatches(reference_->targets());
  char line[160];
  std::snprintf(line, sizeof line,
                "Display black %.4f cd/m2, white %.1f cd/m2, response exponent %.2f",
                request_.intent.display.black, request_.intent.display.peak, response_.exponent);
  env_.log.LogLine(kVerifyHdr, line);
}

void HdrVerificationRun::readPatch(std::size_t index) {
  const HdrPatchResult result =
      reference_->evaluate(patches_[index], drawn_, tristimulusOf(env_.reading),
                           FloorOf(response_, exact_, drawn_), request_.limits);
  env_.log.LogLine(kVerifyHdr, result.patch.name + ": " + HdrPatchResultText(result));
  results_.push_back(result);
  if (onPatchMeasured) onPatchMeasured(results_.back());
}

// Step 0 sets the monitor up (native colour space, no processing, as the table was measured) and
// draws the first probe; step s reads item s − 1 and draws item s, until the last has been read.
void HdrVerificationRun::Step() {
  const auto s = static_cast<std::size_t>(env_.run().OperationStep);
  if (s == 0) {
    for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) env_.loop.killTimer(id);
    send(MonitorCommand::SetCscGamma, kColorProcessingBypassed, kProcessingSettle);
    send(MonitorCommand::SetMonitorColorSpace, 0, kColorSpaceSettle);
    send(MonitorCommand::RgbGain2, PackRgb(kFullCode, kFullCode, kFullCode), kGainSettle);
    send(MonitorCommand::DrawTargetMarker, kTargetMarkerHidden, kPatternSettle);
  } else {
    LogReading(env_.log, kVerifyHdr, env_.reading);
    if (s - 1 < kProbeCount) {
      readProbe(s - 1);
    } else {
      readPatch(s - 1 - kProbeCount);
    }
    if (s == readingsPlanned()) {
      finish();
      return;
    }
  }
  drawItem(s);
  env_.run().OperationStep = static_cast<std::uint32_t>(s + 1);
  env_.loop.setTimer(kRequestTimer, kNextReading);
}

void HdrVerificationRun::finish() {
  HdrVerificationOutcome outcome{request_, results_, SummarizeHdr(results_, request_.limits)};
  env_.log.LogLine(kVerifyHdr, "HDR verification: " + HdrSummaryText(outcome.summary) + ", worst " +
                                   outcome.results[outcome.summary.worst].patch.name);
  outcome_ = std::move(outcome);
  restoreMonitor();
  leave();
  env_.runner.finish(RunOutcome::Completed(kName));
  if (onFinished) onFinished(*outcome_);
}

// The colour processing on again, as the monitor works with it.
void HdrVerificationRun::restoreMonitor() {
  send(MonitorCommand::SetCscGamma, kColorProcessingOn, kProcessingSettle);
  send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOff, kPatternSettle);
}

void HdrVerificationRun::leave() {
  env_.run().ProgressCount = 0;
  env_.run().OperationCode = kIdle;
  env_.run().OperationStep = 0;
  env_.lockControls(true, ControlLock::Unlocked);
  env_.loop.setTimer(kRequestTimer, kRequestAfterEnd);
  if (onRunningChanged) onRunningChanged(false);
}

void HdrVerificationRun::Stop() {
  if (running()) end(RunEnd::StoppedByOperator, kHdrVerifyStoppedByUser);
}

// A silent monitor hears nothing more; one that answers gets its picture back. The run's message
// comes last, so that it is the newest "SYS:" line.
void HdrVerificationRun::end(RunEnd how, const std::string& message) {
  if (how != RunEnd::MonitorSilent) restoreMonitor();
  env_.log.LogLine(kLogSystem, message);
  leave();
  env_.runner.finish(OutcomeOf(kName, how, message));
}

void HdrVerificationRun::endOnLostJournal(const std::string& reason) {
  restoreMonitor();
  env_.log.LogLine(kLogSystem, reason);
  leave();
  env_.runner.finish(RunOutcome::Failed(kName, FailureKind::FileNotWritten, reason));
}

void HdrVerificationRun::endOnSilentDevice(RunEnd silent) {
  end(silent, silent == RunEnd::MonitorSilent ? kHdrVerifyStoppedMonitorSilent
                                              : kHdrVerifyStoppedMeterSilent);
}

}  // namespace tintra
