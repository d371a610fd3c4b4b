#include "measurement/measurement_run.h"

#include <span>

#include "run/operation_codes.h"
#include "run/log_pane.h"
#include "color/color_space.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_link.h"

namespace tintra {
namespace {

using namespace measure;

constexpr Millis kPauseSettle = 500;
constexpr Millis kFirstColorSpaceSettle = 5000;
constexpr Millis kColorSpaceSettle = 3000;
constexpr Millis kMonitorGammaSettle = 2000;
constexpr Millis kMarkerSettle = 10;
constexpr Millis kFirstRequest = 1000;
constexpr Millis kRequestAfterStop = 100;
constexpr Millis kChartPassNextReading = 3000;
constexpr std::uint32_t kMarkerHidden = 10;  // a marker position beyond the screen's nine
constexpr int kMeasurementLock = 1;          // SetControlsEnabled's mode for a measurement

// Readings a pass plans per colour space; the colour-temperature pass leaves out the D-Cinema
// white when it runs over a set of colour spaces.
constexpr int kGammaReadings = 17;
constexpr int kColorReadings = 9;

}  // namespace

bool MeasurementRun::running() const {
  const int code = ctx_.operationCode;
  return code == kMeasureGamma || code == kMeasureColor || code == kMeasureColorTemperature;
}

bool MeasurementRun::colorChosen() const {
  return (ctx_.page.MeasureTargets & kColorTarget) != 0;
}

bool MeasurementRun::temperatureChosen() const {
  return (ctx_.page.MeasureTargets & kColorTemperatureTarget) != 0;
}

std::optional<MeasuredDisplayState> MeasurementRun::stateOfNewestReading() const {
  // A pass's reading at step s is of the patch it drew at step s - 1.
  const int s = step();
  const bool ofDrawnPatch =
      (ctx_.operationCode == kMeasureGamma && s >= 1 && s <= kLastGammaStep) ||
      (ctx_.operationCode == kMeasureColor && s >= 1 && s <= kLastColorStep);
  if (!ofDrawnPatch) return std::nullopt;
  return displayState_;
}

void MeasurementRun::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  MonitorLink link{ctx_.monitorSerial, ctx_.loop, ctx_.log, ctx_.shownPatch};
  SendMonitorCommand(link, ctx_.operationCode, command, value, sleepMs);
  if (command == MonitorCommand::SetMonitorColorSpace)
    displayState_.colorSpace = static_cast<int>(value);
  if (command == MonitorCommand::SetColorTemperature) displayState_.white = value;
}

void MeasurementRun::requestTick(Millis delay) {
  ctx_.loop.setTimer(kRequestTimer, delay);
}

void MeasurementRun::killCycleTimers() {
  for (int id : {kMeterSetupTimer, kRequestTimer, kCompletionTimer}) ctx_.loop.killTimer(id);
}

bool MeasurementRun::StartOrStopMeasurement() {
  CMeasure& page = ctx_.page;
  if (running()) {
    // Stopping never asks for the devices: a run whose meter has gone must still stop.
    endRun(RunEnd::StoppedByOperator, kStoppedByUser);
    return false;
  }
  if (ctx_.operationCode != kIdle) return false;  // another procedure owns the cycle
  if (!RequireConnection(ctx_.monitorConnected(), ctx_.meterConnected(), ctx_.log, ctx_.sound))
    return false;
  const bool overColorSpaces = page.colorSpaceTicked();
  if (overColorSpaces && page.selectedColorSpaces == 0) {
    ctx_.log.LogLine(kLogSystem, kNoColorSpaceChosen);
    return false;
  }
  killCycleTimers();
  ctx_.setControlsEnabled(false, kMeasurementLock);
  const auto position = static_cast<std::size_t>(ctx_.probePosition);
  ctx_.log.LogLine(kLogPosition,
                   std::string(kMeasurePositionIs) + (position < kProbePositionNames.size()
                                                          ? kProbePositionNames[position]
                                                          : kUnknownPositionName));
  send(MonitorCommand::Pause, 0, kPauseSettle);
  ctx_.progressCount = 0;
  page.measurementTotal = 0;
  if (ctx_.probePosition != 0) return ctx_.startUniformity();

  runColorSpaces_.clear();
  runColorSpaceIndex_ = 0;
  displayState_ = {};
  if (overColorSpaces) {
    for (int space = 0; space < kColorSpaceCount; ++space) {
      if (page.selectedColorSpaces & (1u << space)) runColorSpaces_.push_back(space);
    }
  }
  planRun();
  if (!overColorSpaces) {
    showColorSpace(0);
  } else {
    showColorSpace(runColorSpaces_.front());
    send(MonitorCommand::SetMonitorColorSpace, static_cast<std::uint32_t>(runColorSpaces_.front()),
         kFirstColorSpaceSettle);
  }
  if (page.measurementTotal == 0) {
    if (!overColorSpaces) return refuseStart(kNoTargetChosen);
    return refuseStart(kOnlyColorSpaceChosen, kColorSpaceNeedsTarget);
  }

  page.ClearResults();
  auto& bar = page.controls().get<ProgressBar>(kProgress);
  bar.setRange(0, page.measurementTotal);
  bar.setStep(1);
  bar.setPosition(0);
  ctx_.operationStep = 0;
  lastEnd_.reset();
  watch_.start(ctx_.loop.now());
  send(MonitorCommand::DrawTargetMarker, kMarkerHidden, kMarkerSettle);
  requestTick(kFirstRequest);
  return true;
}

// The start was refused after the cycle's timers were killed: the controls unlock and the cycle
// comes back, so that the lamps go on watching the devices.
bool MeasurementRun::refuseStart(std::string_view first, std::string_view second) {
  ctx_.log.LogLine(kLogSystem, first);
  if (!second.empty()) ctx_.log.LogLine(kLogSystem, second);
  ctx_.setControlsEnabled(true, 0);
  requestTick(kRequestAfterStop);
  return false;
}

// The progress total and the first pass. Each pass counts its readings once per colour space,
// and one more tick for every change of colour space within it.
void MeasurementRun::planRun() {
  CMeasure& page = ctx_.page;
  const int spaces = static_cast<int>(runColorSpaces_.size());
  int changes = 0;
  ctx_.operationCode = kIdle;
  if (page.MeasureTargets & kGammaTarget) {
    page.measurementTotal += kGammaReadings;
    ctx_.operationCode = kMeasureGamma;
    changes = spaces > 1 ? 1 : 0;
  }
  if (colorChosen()) {
    if (ctx_.operationCode == kIdle) ctx_.operationCode = kMeasureColor;
    page.measurementTotal += kColorReadings;
    if (spaces > 1) ++changes;
  }
  if (temperatureChosen()) {
    if (ctx_.operationCode == kIdle) ctx_.operationCode = kMeasureColorTemperature;
    page.measurementTotal += page.colorSpaceTicked() ? 4 : 5;
    if (spaces > 1) ++changes;
  }
  if (page.colorSpaceTicked())
    page.measurementTotal = (spaces - 1) * changes + page.measurementTotal * spaces;
}

// Makes `space` the page's current colour space: its list entry, its results and its graph set.
void MeasurementRun::showColorSpace(int space) {
  ctx_.page.currentColorSpace = space;
  ctx_.page.controls().get<ComboBox>(kColorSpaceChoice).setSelection(space);
  ctx_.page.ShowColorSpace();
}

bool MeasurementRun::NextColorSpace() {
  ++runColorSpaceIndex_;
  if (runColorSpaceIndex_ >= static_cast<int>(runColorSpaces_.size())) return false;
  const int space = runColorSpaces_[static_cast<std::size_t>(runColorSpaceIndex_)];
  ctx_.page.currentColorSpace = space;
  ctx_.page.controls().get<ComboBox>(kColorSpaceChoice).setSelection(space);
  send(MonitorCommand::SetMonitorColorSpace, static_cast<std::uint32_t>(space), kColorSpaceSettle);
  send(MonitorCommand::SetMonitorGamma,
       static_cast<std::uint32_t>(
           MonitorGammaCode(static_cast<ColorSpaceId>(space), ctx_.targetGamma())),
       kMonitorGammaSettle);
  ctx_.page.ShowColorSpace();
  return true;
}

void MeasurementRun::ReturnToFirstColorSpace() {
  if (runColorSpaces_.size() <= 1) return;
  runColorSpaceIndex_ = 0;
  showColorSpace(runColorSpaces_.front());
  send(MonitorCommand::SetMonitorColorSpace, static_cast<std::uint32_t>(runColorSpaces_.front()),
       kColorSpaceSettle);
}

// After a pass has gone over every colour space: the next chosen pass starts in the same tick
// (the dispatcher tests the later codes afresh), or the run ends.
void MeasurementRun::handOver(int endingPass) {
  if (endingPass == kMeasureGamma && colorChosen()) {
    ctx_.operationCode = kMeasureColor;
  } else if (endingPass != kMeasureColorTemperature && temperatureChosen()) {
    ctx_.operationCode = kMeasureColorTemperature;
  } else {
    finishRun();
  }
}

void MeasurementRun::finishRun() {
  ctx_.operationCode = kIdle;
  ctx_.setControlsEnabled(true, 0);
  send(MonitorCommand::CalibrationExecution, 0, kMarkerSettle);
  lastEnd_ = RunEnd::Completed;
}

void MeasurementRun::endRun(RunEnd end, std::string_view message) {
  ctx_.progressCount = 0;
  ctx_.setControlsEnabled(true, 0);
  ctx_.operationCode = kIdle;
  send(MonitorCommand::CalibrationExecution, 0, kMarkerSettle);
  ctx_.page.controls().get<ProgressBar>(kProgress).setPosition(0);
  ctx_.log.LogLine(kLogSystem, message);
  lastEnd_ = end;
  requestTick(kRequestAfterStop);
}

bool MeasurementRun::EndRunIfDeviceSilent(const DeviceSigns& signs) {
  if (!running()) return false;
  const std::optional<RunEnd> end = watch_.check(signs, ctx_.loop.now());
  if (!end) return false;
  endRun(*end, *end == RunEnd::MonitorSilent ? kStoppedMonitorSilent : kStoppedMeterSilent);
  return true;
}

// A reading of a chart pass: logged, shown in its result row and fed to the chart as point
// `point` of the current colour space.
void MeasurementRun::showChartReading(int slot, int point, std::uint32_t kind) {
  CMeasure& page = ctx_.page;
  const auto space = static_cast<std::size_t>(page.currentColorSpace);
  LogReading(ctx_.log, ctx_.operationCode, ctx_.reading);
  page.ShowResultRow(slot, ctx_.reading);
  storePoint(point, ctx_.reading.x, ctx_.reading.y);
  tell(slot, -1);
  page.controls().get<ComboBox>(kGraphMode).setSelection(static_cast<int>(GraphMode::CieXy));
  const auto count = static_cast<std::size_t>(point);
  page.graph().FeedChartPoints(page.currentColorSpace,
                               std::span(firstPoints_[space]).subspan(1, count),
                               std::span(secondPoints_[space]).subspan(1, count), kind);
}

// Moves a chart pass on from step `s`; after its last step, on to the next colour space or, when
// there is none, back to the first one and on to the next pass.
void MeasurementRun::endChartStep(int pass, int s, int lastStep) {
  ctx_.operationStep = static_cast<std::uint32_t>(s + 1);
  if (s >= lastStep) {
    ctx_.operationStep = 0;
    ctx_.operationCode = kIdle;
    if (NextColorSpace()) {
      ctx_.operationCode = pass;
    } else {
      ReturnToFirstColorSpace();
      handOver(pass);
    }
  }
  requestTick(kChartPassNextReading);
}

void MeasurementRun::storePoint(int index, double first, double second) {
  const auto space = static_cast<std::size_t>(ctx_.page.currentColorSpace);
  firstPoints_[space][static_cast<std::size_t>(index)] = first;
  secondPoints_[space][static_cast<std::size_t>(index)] = second;
}

void MeasurementRun::tell(int slot, int level) {
  if (onPassReading)
    onPassReading(
        {ctx_.operationCode, ctx_.page.currentColorSpace, step(), slot, level, ctx_.reading});
}

}  // namespace tintra
