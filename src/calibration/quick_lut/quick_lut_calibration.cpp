#include "calibration/quick_lut/quick_lut_calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "calibration/lut_monitor_setup.h"
#include "calibration/quick_lut/hdr_table.h"
#include "calibration/quick_lut/patch_plan.h"
#include "monitor/monitor_commands.h"
#include "platform/controls.h"
#include "run/operation_codes.h"

namespace tintra {
namespace {

constexpr std::uint32_t kPatchMask = 0x3FF;
constexpr int kPhaseShift = 12;
constexpr std::uint32_t kPhaseMask = 0x7;
constexpr int kStandardShift = 24;
constexpr std::uint32_t kStandardMask = 0xF;

// Delay, ms, before the first reading.
constexpr Millis kFirstPatchDelay = 3000;

constexpr int kCodeMax = 255;
const LutTriple kWhite = {kCodeMax, kCodeMax, kCodeMax};
const LutTriple kGrey = {kWarmUpGrey, kWarmUpGrey, kWarmUpGrey};
// Read after the warm-up, at full backlight: what white the target's chromaticity can have.
const std::array<LutTriple, 4> kPrimaryPatches = {
    {{0, 0, 0}, {kCodeMax, 0, 0}, {0, kCodeMax, 0}, {0, 0, kCodeMax}}};
constexpr std::string_view kName = QuickLutCalibration::kName;

ColorStandard standardOf(int index) {
  return static_cast<ColorStandard>(index);
}

LutTriple rounded(const CubeEntry& entry) {
  return {static_cast<std::int32_t>(std::lround(entry[0])),
          static_cast<std::int32_t>(std::lround(entry[1])),
          static_cast<std::int32_t>(std::lround(entry[2]))};
}

class QuickLutStepper {
 public:
  QuickLutStepper(TableRun& tables, QuickLutRun& run)
      : t_(tables), run_(run), step_(QuickLutStep::Decode(tables.state().OperationStep)) {}

  std::optional<TimerRequest> step() {
    switch (step_.phase) {
      case QuickLutStep::Phase::SetUp:
        return setUp();
      case QuickLutStep::Phase::WarmUpWhite:
        return warmUpWhite();
      case QuickLutStep::Phase::WarmUpGrey:
        return warmUpGrey();
      case QuickLutStep::Phase::Primaries:
        return primaries();
      case QuickLutStep::Phase::Backlight:
        return backlightTry();
      case QuickLutStep::Phase::Measure:
        return measure();
      case QuickLutStep::Phase::Check:
        return check();
    }
    return std::nullopt;
  }

 private:
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
    t_.send(command, value, sleepMs);
  }
  void drawPatch(const LutTriple& patch) {
    send(MonitorCommand::DrawPattern, PackRgb(patch[0], patch[1], patch[2]), kPatchSleep);
  }
  void log(const std::string& text) { t_.log(text); }
  void store(QuickLutStep next) {
    step_ = next;
    t_.state().OperationStep = next.encode();
  }
  std::optional<int> nextStandard(int from) const {
    for (int k = from; k < kColorStandardCount; ++k)
      if (t_.inputs().colorSpaceMask & (1u << k)) return k;
    return std::nullopt;
  }
  void showEntry(int standard, int level) {
    ShowColorSpaceEntry(t_.controls().colorSpaceList, t_.results(), standardOf(standard),
                        t_.inputs().targetLuminance, level, level, level);
  }
  // Logs `text` and ends the run with it.
  void fail(FailureKind kind, const std::string& text) {
    log(text);
    t_.fail(kName, kind, text);
  }
  Millis delay() const { return t_.inputs().measurementDelayMs; }

  std::optional<TimerRequest> setUp();
  std::optional<TimerRequest> warmUpWhite();
  std::optional<TimerRequest> warmUpGrey();
  std::optional<TimerRequest> startPrimaries();
  std::optional<TimerRequest> primaries();
  std::optional<TimerRequest> backlightTry();
  std::optional<TimerRequest> nextBacklight();
  double backlightAim() const;
  std::optional<TimerRequest> startPlan();
  std::optional<TimerRequest> measure();
  std::optional<TimerRequest> computeTables();
  std::optional<TimerRequest> computeHdrTable(const PanelModel& model);
  std::optional<TimerRequest> check();
  std::optional<TimerRequest> startCheck(int standard);

  TableRun& t_;
  QuickLutRun& run_;
  QuickLutStep step_;
};

std::optional<TimerRequest> QuickLutStepper::setUp() {
  const bool hdr = t_.inputs().hdr.has_value();
  if (!hdr && t_.inputs().nativeOnly) return t_.handOverToWhitePoint();
  const std::optional<int> first = nextStandard(0);
  if (!hdr && !first) {
    fail(FailureKind::NotStarted, "Quick LUT: no colour space is ticked.");
    return std::nullopt;
  }
  log("Start Quick Colorspace Calibration");
  if (!t_.writeStartMarker(kName)) return std::nullopt;
  run_.startedAt = t_.env().loop.now();
  run_.warmUp.clear();
  run_.primaries.clear();
  run_.backlightTries.clear();
  // An HDR table is made at the monitor's own level, where its verification reads it.
  run_.backlight = hdr ? t_.inputs().backlightLevel : kBacklightFull;
  run_.readingsTaken = 0;
  run_.plan = QuickLutPlan();
  run_.readings.clear();
  run_.tables.assign(kColorStandardCount, {});

  send(MonitorCommand::SetCscGamma, kColorProcessingBypassed, kCscGammaSleep);
  t_.enteredLutSetUp();
  send(MonitorCommand::SetMonitorColorSpace, 1, kFirstColorSpaceSleep);
  if (first && !hdr) {
    t_.controls().colorSpaceChoice.setSelection(*first);
    showEntry(*first, 0);
  }
  // Every patch is measured in the native colour space, through full colour-space gains.
  send(MonitorCommand::SetMonitorColorSpace, 0, kNativeColorSpaceSleep);
  ClearColorSpaceResult(t_.controls().colorSpaceList);
  send(MonitorCommand::RgbGain2, PackRgb(kCodeMax, kCodeMax, kCodeMax), kPatchSleep);
  // The panel warms up at full backlight; the level the tables are made at is chosen after.
  t_.setBacklight(run_.backlight);
  drawPatch(kWhite);
  store({QuickLutStep::Phase::WarmUpWhite, 0, first.value_or(0)});
  return TimerRequest{kRequestTimer, kFirstPatchDelay};
}

std::optional<TimerRequest> QuickLutStepper::warmUpWhite() {
  run_.warmUp.push_back({t_.env().loop.now(), PanelXyzOf(t_.reading()), {}});
  drawPatch(kGrey);
  store({QuickLutStep::Phase::WarmUpGrey, 0, step_.standard});
  return TimerRequest{kRequestTimer, delay()};
}

// A pair read: measuring starts once the panel holds still, or when it has had its time.
std::optional<TimerRequest> QuickLutStepper::warmUpGrey() {
  if (run_.warmUp.empty()) return startPlan();
  WarmUpSample& sample = run_.warmUp.back();
  sample.grey = PanelXyzOf(t_.reading());
  const Millis now = t_.env().loop.now();
  const long minutes = static_cast<long>((now - run_.startedAt) / 60'000);
  char text[128];
  if (PanelIsStable(run_.warmUp)) {
    std::snprintf(text, sizeof text, "Quick LUT: the panel is steady after %ld min", minutes);
    log(text);
    return startPrimaries();
  }
  if (now - run_.startedAt >= kWarmUpLimit) {
    std::snprintf(text, sizeof text,
                  "Quick LUT: the panel still drifts after %ld min; its table may miss by that",
                  minutes);
    log(text);
    return startPrimaries();
  }
  std::snprintf(text, sizeof text, "Warm-up %ld min", minutes);
  t_.controls().progressText.setText(text);
  drawPatch(kWhite);
  store({QuickLutStep::Phase::WarmUpWhite, 0, step_.standard});
  const Millis wait = std::max(delay(), kWarmUpSpacing - (now - sample.at));
  return TimerRequest{kRequestTimer, wait};
}

std::optional<TimerRequest> QuickLutStepper::startPrimaries() {
  drawPatch(kPrimaryPatches[0]);
  store({QuickLutStep::Phase::Primaries, 0, step_.standard});
  return TimerRequest{kRequestTimer, delay()};
}

std::optional<TimerRequest> QuickLutStepper::primaries() {
  run_.primaries.push_back(PanelXyzOf(t_.reading()));
  const auto next = static_cast<std::size_t>(step_.patch) + 1;
  if (next < kPrimaryPatches.size()) {
    drawPatch(kPrimaryPatches[next]);
    store({QuickLutStep::Phase::Primaries, step_.patch + 1, step_.standard});
    return TimerRequest{kRequestTimer, delay()};
  }
  // The warm-up's last white was read at the run's first level (full, but for HDR): the first
  // level tried.
  run_.backlightTries = {{run_.backlight, run_.warmUp.back().white[1]}};
  return nextBacklight();
}

// The native white each selected standard needs for its white at the target luminance with a
// little headroom, the most demanding of them.
double QuickLutStepper::backlightAim() const {
  // An HDR table keeps the level it warmed up at: no other is tried.
  if (t_.inputs().hdr) return std::numeric_limits<double>::infinity();
  const PanelXyz& black = run_.primaries[0];
  std::array<PanelXyz, 3> primaries{};
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t i = 0; i < 3; ++i) primaries[c][i] = run_.primaries[c + 1][i] - black[i];
  const double luminance = t_.inputs().targetLuminance * kBacklightHeadroom;
  double aim = 0.0;
  for (int k = 0; k < kColorStandardCount; ++k) {
    if (!(t_.inputs().colorSpaceMask & (1u << k))) continue;
    const PanelXyz white = StandardTableTarget(standardOf(k), t_.inputs().targetLuminance).white;
    aim = std::max(aim, luminance / TargetWhiteShare(primaries, white));
  }
  return aim;
}

std::optional<TimerRequest> QuickLutStepper::nextBacklight() {
  const BacklightStep next = NextBacklight(run_.backlightTries, backlightAim());
  if (!next.chosen) {
    t_.setBacklight(next.level);
    drawPatch(kWhite);
    store({QuickLutStep::Phase::Backlight, next.level, step_.standard});
    return TimerRequest{kRequestTimer, delay()};
  }
  if (next.level != run_.backlightTries.back().level) t_.setBacklight(next.level);
  run_.backlight = next.level;
  const auto read = std::find_if(run_.backlightTries.begin(), run_.backlightTries.end(),
                                 [&](const BacklightTry& t) { return t.level == next.level; });
  char text[128];
  std::snprintf(text, sizeof text, "Quick LUT: backlight %d, native white %.1f cd/m²", next.level,
                read == run_.backlightTries.end() ? 0.0 : read->whiteY);
  log(text);
  return startPlan();
}

std::optional<TimerRequest> QuickLutStepper::backlightTry() {
  run_.backlightTries.push_back({step_.patch, PanelXyzOf(t_.reading())[1]});
  return nextBacklight();
}

std::optional<TimerRequest> QuickLutStepper::startPlan() {
  drawPatch(run_.plan.front());
  store({QuickLutStep::Phase::Measure, 0, step_.standard});
  return TimerRequest{kRequestTimer, delay()};
}

std::optional<TimerRequest> QuickLutStepper::measure() {
  const auto index = static_cast<std::size_t>(step_.patch);
  if (index >= run_.plan.size() || run_.readings.size() != index) {
    // The run's memory does not match its step (it was not started from its first step).
    fail(FailureKind::NotStarted, "Quick LUT: the run lost its place; start it again.");
    return std::nullopt;
  }
  const LutTriple& patch = run_.plan[index];
  run_.readings.push_back(
      {{double(patch[0]), double(patch[1]), double(patch[2])}, PanelXyzOf(t_.reading())});
  ShowColorSpaceResult(t_.controls().colorSpaceList, t_.reading(), patch);
  t_.showProgress();
  if (index + 1 < run_.plan.size()) {
    drawPatch(run_.plan[index + 1]);
    store({QuickLutStep::Phase::Measure, step_.patch + 1, step_.standard});
    return TimerRequest{kRequestTimer, delay()};
  }
  return computeTables();
}

std::optional<TimerRequest> QuickLutStepper::computeTables() {
  const PanelModelFit fit = PanelModel::Fit(run_.readings);
  if (!fit.model) {
    fail(FailureKind::DeviceError,
         "Quick LUT: no panel model from the readings: " + fit.problem + ".");
    return std::nullopt;
  }
  const PanelModel::Residuals residuals = fit.model->residuals(run_.readings);
  char text[160];
  std::snprintf(text, sizeof text,
                "Quick LUT: panel model of %zu readings, RMS error %.2f%% additive, %.2f%% with "
                "its correction",
                run_.readings.size(), 100.0 * residuals.additive, 100.0 * residuals.corrected);
  log(text);
  if (t_.inputs().hdr) return computeHdrTable(*fit.model);

  for (int k = 0; k < kColorStandardCount; ++k) {
    if (!(t_.inputs().colorSpaceMask & (1u << k))) continue;
    QuickLutTable& table = run_.tables[static_cast<std::size_t>(k)];
    table = ComputeQuickLut(*fit.model,
                            StandardTableTarget(standardOf(k), t_.inputs().targetLuminance));
    const auto path = t_.tableFile(standardOf(k));
    if (!t_.writeOrFail(kName, path, [&] {
          return WriteCubeFile(path, table.entries, t_.env().log, run_.backlight);
        }))
      return std::nullopt;
    if (table.unreachable > 0) {
      // As the search reports a node it cannot reach; here counted once per table.
      log("Not enough space!!");
      std::snprintf(text, sizeof text,
                    "Quick LUT %s: %d of %d nodes lie outside what the panel shows and take the "
                    "nearest colour it can",
                    LutBaseName(standardOf(k)).c_str(), table.unreachable, kCubeEntries);
      log(text);
    }
  }
  return startCheck(step_.standard);
}

// One HDR table for the display range the model shows; the HDR verification is its check.
std::optional<TimerRequest> QuickLutStepper::computeHdrTable(const PanelModel& model) {
  HdrIntent intent = *t_.inputs().hdr;
  intent.display = ModelledRange(model);
  const QuickLutTable table = ComputeQuickLut(model, HdrTableTarget(intent));
  const auto path = t_.folder() / HdrTableFileName(intent);
  if (!t_.writeOrFail(kName, path,
                      [&] { return WriteCubeFile(path, table.entries, t_.env().log); }))
    return std::nullopt;
  char text[200];
  std::snprintf(text, sizeof text,
                "Quick LUT %s: BT.2100 %s for a display of %.4f to %.0f cd/m²; %d of %d nodes "
                "lie outside what the panel shows and take the nearest colour it can",
                path.filename().string().c_str(),
                std::string(HdrTransferName(intent.transfer)).c_str(), intent.display.black,
                intent.display.peak, table.unreachable, kCubeEntries);
  log(text);
  t_.completedHdrTable(path, intent, table.unreachable);
  return t_.complete(kName);
}

// The table's white drawn and read, as the search ends each table on its white node.
std::optional<TimerRequest> QuickLutStepper::startCheck(int standard) {
  const CubeEntry& white =
      run_.tables[static_cast<std::size_t>(standard)].entries[kCubeEntries - 1];
  t_.controls().colorSpaceChoice.setSelection(standard);
  showEntry(standard, kCodeMax);
  drawPatch(rounded(white));
  store({QuickLutStep::Phase::Check, 0, standard});
  return TimerRequest{kRequestTimer, delay()};
}

std::optional<TimerRequest> QuickLutStepper::check() {
  const LutTriple white =
      rounded(run_.tables[static_cast<std::size_t>(step_.standard)].entries[kCubeEntries - 1]);
  t_.results().entries[static_cast<std::size_t>(step_.standard)][0] = {t_.reading(), white};
  showEntry(step_.standard, kCodeMax);
  ShowColorSpaceResult(t_.controls().colorSpaceList, t_.reading(), white);
  t_.showProgress();
  t_.completedTable(standardOf(step_.standard),
                    run_.tables[static_cast<std::size_t>(step_.standard)].unreachable);
  if (const auto next = nextStandard(step_.standard + 1)) return startCheck(*next);
  t_.keepBacklight(run_.backlight);
  return t_.complete(kName);
}

}  // namespace

QuickLutStep QuickLutStep::Decode(std::uint32_t word) {
  return {static_cast<Phase>(word >> kPhaseShift & kPhaseMask), static_cast<int>(word & kPatchMask),
          static_cast<int>(word >> kStandardShift & kStandardMask)};
}

std::uint32_t QuickLutStep::encode() const {
  return (static_cast<std::uint32_t>(patch) & kPatchMask) |
         (static_cast<std::uint32_t>(phase) & kPhaseMask) << kPhaseShift |
         (static_cast<std::uint32_t>(standard) & kStandardMask) << kStandardShift;
}

std::int32_t QuickLutProgressTotal(int colorSpaceCount) {
  return static_cast<std::int32_t>(QuickLutPlan().size()) + colorSpaceCount;
}

std::optional<TimerRequest> StepQuickLut(TableRun& tables, QuickLutRun& run) {
  if (tables.state().OperationStep == 0) tables.begin();
  if (QuickLutStep::Decode(tables.state().OperationStep).phase != QuickLutStep::Phase::SetUp)
    ++run.readingsTaken;
  return QuickLutStepper(tables, run).step();
}

std::optional<JournalPlace> QuickLutCalibration::journalPlaceOfNewestReading() const {
  const QuickLutStep::Phase phase = QuickLutStep::Decode(tables_.state().OperationStep).phase;
  if (phase == QuickLutStep::Phase::Measure || phase == QuickLutStep::Phase::Check)
    return JournalPlace{};
  return std::nullopt;
}

void QuickLutCalibration::step(int) {
  if (const auto next = StepQuickLut(tables_, run_))
    tables_.env().loop.setTimer(next->timer, next->delay);
}

}  // namespace tintra
