/*
 * Refines a 3D LUT file by measurement. Start checks the table and the devices and takes the run
 * state under kRefineLut. After that, each kRequestTimer tick either sets the monitor up or stores
 * the reading of the patch drawn on the tick before and draws the next patch. Once a pass has all
 * its patches, its readings decide whether a next table is written and measured. When none is,
 * finish puts back the best table if the last one measured worse. running() reads the shared
 * operation code, and every ending except a silent monitor takes the monitor out of the LUT
 * set-up.
 */
#include "calibration/quick_lut/lut_refinement.h"

#include <cstdio>

#include "calibration/lut_monitor_setup.h"
#include "calibration/quick_lut/hdr_refinement_patches.h"
#include "calibration/quick_lut/hdr_table.h"
#include "files/cube_file_writer.h"
#include "monitor/monitor_commands.h"
#include "run/log_pane.h"
#include "run/operation_codes.h"

namespace tintra {
namespace {

constexpr Millis kFirstRequest = 1000;
constexpr Millis kMarkerSettle = 10;
constexpr Millis kNextReading = 3000;  // a patch settles as long as in the verification
constexpr Millis kRequestAfterEnd = 100;
constexpr int kFullCode = 255;

// Converts xyY to XYZ. For example, x 0.3127, y 0.329 and 100 cd/m² give X ≈ 95.0 and Z ≈ 108.9. A
// reading without a positive luminance and y counts as black.
PanelXyz xyzOf(const ColorReading& r) {
  if (r.lv <= 0.0 || !(r.y > 0.0)) return {0.0, 0.0, 0.0};
  return {r.x * r.lv / r.y, r.lv, (1.0 - r.x - r.y) * r.lv / r.y};
}

}  // namespace

// An empty string means the table can be refined; any other string is the reason it cannot, used
// in both the log and the outcome.
std::string RefinementRefusal(const Lut3d& table) {
  if (table.size != kCubeSize)
    return "only 17x17x17 tables are refined, not " + std::to_string(table.size) + "x" +
           std::to_string(table.size) + "x" + std::to_string(table.size);
  if (table.domainMin != Rgb{0, 0, 0} || table.domainMax != Rgb{1, 1, 1})
    return "only tables on the domain 0 to 1 are refined";
  return {};
}

std::vector<int> LutRefinement::operationCodes() const {
  return {kRefineLut};
}

bool LutRefinement::running() const {
  return env_.run().OperationCode == kRefineLut;
}

void LutRefinement::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  MonitorLink link = env_.monitor();
  SendMonitorCommand(link, env_.run().OperationCode, command, value, sleepMs);
}

bool LutRefinement::Start(RefinementRequest request) {
  // A request made while another run is in progress is refused without an outcome, whereas a
  // refused table finishes as NotStarted.
  if (env_.run().OperationCode != kIdle) return false;
  if (const std::string refusal = RefinementRefusal(request.table); !refusal.empty()) {
    env_.log.LogLine(kLogSystem, "Cannot refine " + request.file.string() + ": " + refusal);
    env_.runner.finish(RunOutcome::Failed(kName, FailureKind::NotStarted, refusal));
    return false;
  }
  if (!env_.requireDevices(kName)) return false;
  // Pending meter set-up, request and completion timers are cancelled so that none of them fires
  // during the refinement.
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) env_.loop.killTimer(id);
  request_ = std::move(request);
  target_ = request_.hdr ? HdrTableTarget(*request_.hdr)
                         : StandardTableTarget(request_.standard, request_.targetLuminance);
  passes_.emplace(request_.table);
  patches_ = request_.hdr ? HdrRefinementPatches(HdrTargets(*request_.hdr)) : RefinementPatches();
  readings_.clear();
  readingCount_ = 0;
  outcome_.reset();
  env_.run().OperationCode = kRefineLut;
  env_.run().OperationStep = 0;
  env_.run().ProgressCount = 0;
  env_.lockControls(false, ControlLock::Calibrating);
  const std::string aim = request_.hdr
                              ? "BT.2100 " + std::string(HdrTransferName(request_.hdr->transfer))
                              : std::string(ColorSpaceName(ColorSpaceOf(request_.standard)));
  env_.log.LogLine(kLogSystem, "Refinement of " + request_.file.string() + " for " + aim);
  env_.loop.setTimer(kRequestTimer, kFirstRequest);
  return true;
}

// The LUT set-up the table was made in, at the table's backlight when it carries one.
void LutRefinement::setUpMonitor() {
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) env_.loop.killTimer(id);
  // The order is: processing bypassed, native colour space, full gains, then the table's backlight
  // if it carries one, each followed by its settle time. The marker is hidden last.
  send(MonitorCommand::SetCscGamma, kColorProcessingBypassed, kCscGammaSleep);
  send(MonitorCommand::SetMonitorColorSpace, 0, kNativeColorSpaceSleep);
  send(MonitorCommand::RgbGain2, PackRgb(kFullCode, kFullCode, kFullCode), kPatchSleep);
  if (request_.backlight)
    send(MonitorCommand::SetBacklight, static_cast<std::uint32_t>(*request_.backlight),
         kBacklightSettle);
  send(MonitorCommand::DrawTargetMarker, kTargetMarkerHidden, kMarkerSettle);
}

void LutRefinement::drawPatch() {
  // The patch index is the number of readings so far, which is the next patch not yet read. The
  // codes actually drawn under the current table are kept so they can be paired with that patch's
  // reading.
  drawn_ = DrawnCodes(passes_->current(), patches_[readings_.size()]);
  send(MonitorCommand::DrawPattern, PackRgb(drawn_[0], drawn_[1], drawn_[2]), kPatchSleep);
}

// Step 0 sets the monitor up; every other step reads the patch drawn before it.
void LutRefinement::step(int) {
  if (env_.run().OperationStep == 0) {
    setUpMonitor();
  } else {
    LogReading(env_.log, kRefineLut, env_.reading);
    // readings_ has not grown yet, so the reading is paired with the same index drawPatch used.
    readings_.push_back({patches_[readings_.size()], drawn_, xyzOf(env_.reading)});
    ++readingCount_;
    if (onReading)
      onReading(static_cast<int>(passes_->means().size()) + 1, static_cast<int>(readings_.size()),
                static_cast<int>(patches_.size()));
    if (readings_.size() == patches_.size()) {
      endPass();
      return;
    }
  }
  drawPatch();
  ++env_.run().OperationStep;
  env_.loop.setTimer(kRequestTimer, kNextReading);
}

// A pass measured: its mean in the log, and the next table written and measured while the
// tables improve.
void LutRefinement::endPass() {
  const std::optional<Lut3d> next = passes_->measured(readings_, *target_);
  char text[160];
  std::snprintf(text, sizeof text, "Refinement pass %zu: mean %s %.2f over %zu patches",
                passes_->means().size(), target_->differenceName.c_str(), passes_->means().back(),
                readings_.size());
  env_.log.LogLine(kLogSystem, text);
  // Cleared so that the next pass starts again at patch 0.
  readings_.clear();
  if (!next) {
    finish();
    return;
  }
  // If the write fails, fail has already left the set-up and finished the run.
  if (!write(*next)) return;
  drawPatch();
  // Set to 1 so that the next tick reads the patch instead of setting the monitor up again.
  env_.run().OperationStep = 1;
  env_.loop.setTimer(kRequestTimer, kNextReading);
}

bool LutRefinement::write(const Lut3d& table) {
  std::vector<CubeEntry> entries;
  entries.reserve(table.entries.size());
  for (const Rgb& e : table.entries)
    entries.push_back({e[0] * kFullCode, e[1] * kFullCode, e[2] * kFullCode});
  if (WriteCubeFile(request_.file, entries, env_.log, request_.backlight)) return true;
  fail(FailureKind::FileNotWritten, UnwritableFileMessage(request_.file));
  return false;
}

void LutRefinement::finish() {
  // The last table measured worse than one before it: the better one goes back into the file.
  if (passes_->lastIsWorse() && passes_->bestPass() > 0 && !write(passes_->best())) return;
  if (passes_->lastIsWorse() && passes_->bestPass() == 0 && !write(request_.table)) return;
  outcome_ = RefinementOutcome{request_.file, passes_->means(), passes_->bestPass(), readingCount_};
  char text[160];
  std::snprintf(text, sizeof text, "Refinement of %s: pass %d kept, mean %s %.2f (was %.2f)",
                request_.file.filename().string().c_str(), passes_->bestPass() + 1,
                target_->differenceName.c_str(),
                passes_->means()[static_cast<std::size_t>(passes_->bestPass())],
                passes_->means().front());
  env_.log.LogLine(kLogSystem, text);
  leave();
  env_.runner.finish(RunOutcome::Completed(kName));
}

// Out of the LUT set-up: the colour processing on again, the monitor's own backlight back.
void LutRefinement::leave() {
  send(MonitorCommand::SetCscGamma, kColorProcessingOn, kCscGammaSleep);
  // The backlight is restored only when the table set one and a level to return to was given.
  if (request_.backlight && request_.restoreBacklight)
    send(MonitorCommand::SetBacklight, static_cast<std::uint32_t>(*request_.restoreBacklight),
         kBacklightSettle);
  send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOff, kMarkerSettle);
  // Resetting the operation code here is what makes running() false.
  env_.run().OperationCode = kIdle;
  env_.run().OperationStep = 0;
  env_.run().ProgressCount = 0;
  env_.lockControls(true, ControlLock::Unlocked);
  env_.loop.setTimer(kRequestTimer, kRequestAfterEnd);
}

void LutRefinement::fail(FailureKind kind, const std::string& reason) {
  leave();
  env_.runner.finish(RunOutcome::Failed(kName, kind, reason));
}

void LutRefinement::stop() {
  if (running()) end(RunEnd::StoppedByOperator, kRefineStoppedByUser);
}

void LutRefinement::endOnSilentDevice(RunEnd silent) {
  // Any RunEnd other than MonitorSilent is reported with the meter's message.
  end(silent, silent == RunEnd::MonitorSilent ? kRefineMonitorSilent : kRefineMeterSilent);
}

// A silent monitor hears nothing more. The file holds the last table written, each measured or
// about to be: a stop leaves it as it is.
void LutRefinement::end(RunEnd how, const std::string& message) {
  // leave() is skipped: only the run state, the controls and the request timer are reset, and
  // nothing is sent to the monitor.
  if (how == RunEnd::MonitorSilent) {
    env_.run().OperationCode = kIdle;
    env_.run().OperationStep = 0;
    env_.lockControls(true, ControlLock::Unlocked);
    env_.loop.setTimer(kRequestTimer, kRequestAfterEnd);
  } else {
    leave();
  }
  env_.log.LogLine(kLogSystem, message);
  env_.runner.finish(OutcomeOf(kName, how, message));
}

}  // namespace tintra
