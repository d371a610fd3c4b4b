#include "calibration/table_run.h"

#include <cstdio>
#include <variant>

#include "calibration/lut_monitor_setup.h"
#include "color/color_space.h"
#include "monitor/monitor_commands.h"
#include "platform/controls.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

constexpr Millis kHandOverDelay = 2000;
constexpr Millis kMonitorGammaSleep = 2000;
constexpr Millis kCalibrationExecutionSleep = 10;
constexpr Millis kAfterCompletion = 100;

}  // namespace

TableRun::TableRun(TableRunContext context)
    : ctx_(std::move(context)), monitor_(ctx_.env.monitor()) {
  results_.Reset();
}

void TableRun::begin() {
  inputs_ = ctx_.inputs();
  completed_.clear();
}

void TableRun::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  SendMonitorCommand(monitor_, state().OperationCode, command, value, sleepMs);
}

bool TableRun::lockFolder(std::string_view procedure) {
  folderLock_.reset();
  auto lock = FolderLock::Acquire(ctx_.folder);
  if (const auto* problem = std::get_if<std::string>(&lock)) {
    log(*problem);
    ctx_.env.sound.play(kErrorSound, false);
    ctx_.env.runner.finish(RunOutcome::Failed(procedure, FailureKind::NotStarted, *problem));
    return false;
  }
  folderLock_.emplace(std::move(std::get<FolderLock>(lock)));
  RemoveStaleTemporaries(ctx_.folder);
  return true;
}

void TableRun::showProgress() {
  RunState& run = state();
  ++run.ProgressCount;
  ctx_.controls.progress.setPosition(run.ProgressCount);
  if (run.ProgressTotal <= 0) return;
  char text[16];
  std::snprintf(text, sizeof text, "%3d%%",
                ctx_.controls.progress.position() * 100 / run.ProgressTotal);
  ctx_.controls.progressText.setText(text);
}

void TableRun::completedTable(ColorStandard standard, int nodesOutOfReach) {
  completed_.push_back({standard, tableFile(standard), nodesOutOfReach, std::nullopt});
}

void TableRun::completedHdrTable(const std::filesystem::path& file, const HdrIntent& intent,
                                 int nodesOutOfReach) {
  completed_.push_back({ColorStandard::Bt2020, file, nodesOutOfReach, intent});
}

std::filesystem::path TableRun::tableFile(ColorStandard standard) const {
  return ctx_.folder / (LutBaseName(standard) + ".cube");
}

TimerRequest TableRun::handOverToWhitePoint() {
  SendRgbOffsetZero(monitor_, state().OperationCode);
  state().OperationCode = kCalibrateColorTemperature;
  state().OperationStep = 0;
  return TimerRequest{kRequestTimer, kHandOverDelay};
}

bool TableRun::writeOrFail(std::string_view procedure, const std::filesystem::path& path,
                           const std::function<bool()>& write) {
  if (write()) return true;
  fail(procedure, FailureKind::FileNotWritten, UnwritableFileMessage(path));
  return false;
}

bool TableRun::writeStartMarker(std::string_view procedure) {
  const auto marker = ctx_.folder / kStartMarkerName;
  return writeOrFail(procedure, marker, [&] {
    if (WriteWholeFile(marker, {})) return true;
    log(UnwritableFileMessage(marker));
    return false;
  });
}

void TableRun::setBacklight(int level) {
  send(MonitorCommand::SetBacklight, static_cast<std::uint32_t>(level), kBacklightSettle);
  backlightChanged_ = true;
}

void TableRun::restoreBacklight() {
  if (!backlightChanged_) return;
  backlightChanged_ = false;
  send(MonitorCommand::SetBacklight, static_cast<std::uint32_t>(inputs_.backlightLevel),
       kBacklightSettle);
}

TimerRequest TableRun::complete(std::string_view procedure) {
  RunState& run = state();
  LeaveLutSetUp(monitor_, run.OperationCode, lutSetUp_);
  restoreBacklight();
  SendRgbOffsetZero(monitor_, run.OperationCode);
  const bool gamma22 = inputs_.targetGamma == 2.2;
  send(MonitorCommand::SetMonitorGamma,
       static_cast<std::uint32_t>(gamma22 ? kMonitorGammaCode22 : kMonitorGammaCodeOther),
       kMonitorGammaSleep);
  // Back to idle as the other calibrations end: the monitor leaves calibration mode, the
  // progress is reset and the controls are unlocked.
  send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOff, kCalibrationExecutionSleep);
  run.OperationStep = 0;
  run.OperationCode = kIdle;
  run.ProgressCount = 0;
  ctx_.controls.progress.setPosition(0);
  ctx_.controls.progressText.setText("Ready..");
  ctx_.env.lockControls(true, ControlLock::Unlocked);
  ctx_.run.completeStage();
  ctx_.env.runner.finish(RunOutcome::Completed(procedure));
  return TimerRequest{kCompletionTimer, kAfterCompletion};
}

void TableRun::fail(std::string_view procedure, FailureKind kind, const std::string& reason) {
  LeaveLutSetUp(monitor_, state().OperationCode, lutSetUp_);
  restoreBacklight();
  if (ctx_.failCalibration) ctx_.failCalibration();
  ctx_.env.runner.finish(RunOutcome::Failed(procedure, kind, reason));
}

void TableRun::endOnSilentDevice(std::string_view procedure, RunEnd silent) {
  ctx_.env.sound.play(kErrorSound, false);
  end(procedure, silent);
}

// A silent monitor hears nothing more: its LUT set-up is only forgotten.
void TableRun::end(std::string_view procedure, RunEnd how) {
  if (how != RunEnd::MonitorSilent) LeaveLutSetUp(monitor_, state().OperationCode, lutSetUp_);
  lutSetUp_ = false;
  backlightChanged_ = false;  // the close sets the monitor's own level again
  const std::string message = ctx_.close(how);
  ctx_.env.runner.finish(OutcomeOf(procedure, how, message));
}

}  // namespace tintra
