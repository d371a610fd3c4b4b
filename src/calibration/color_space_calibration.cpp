#include "calibration/color_space_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "calibration/lut_monitor_setup.h"
#include "color/color_space.h"
#include "monitor/monitor_commands.h"
#include "platform/controls.h"
#include "platform/prompts.h"
#include "run/operation_codes.h"

namespace tintra {
namespace {

constexpr std::uint32_t kFieldMask = 0x1F;
constexpr int kRedShift = 8;
constexpr int kGreenShift = 13;
constexpr int kBlueShift = 18;
constexpr int kStandardShift = 24;
constexpr std::uint32_t kStandardMask = 0xF;
constexpr std::uint32_t kCallCountMask = 0xFF;
constexpr int kOpeningShift = 28;
constexpr std::uint32_t kOpeningMask = 0x3;

// Delays of the procedure, ms.
constexpr Millis kNodeSetUpDelay = 3000;
constexpr Millis kSettleDelay = 2000;
constexpr Millis kNextNodeDelay = 2000;
constexpr Millis kNextColorSpaceDelay = 100;

constexpr int kCodeMax = 255;
constexpr int kDarkIndex = 3;        // nodes with every index below it are stored as black
constexpr int kDimIndex = 7;         // nodes with every index at most this step gently
constexpr int kNearBlackIndex = 7;   // and those below it have the near-black acceptance
constexpr int kRepeatCheckFrom = 3;  // the repetition rules look back from slot 4 on
constexpr int kRepeatLimit = 5;      // a patch drawn more often than this is accepted
constexpr int kLongSearch = 100;     // after this many steps the next reading is accepted
constexpr double kPatchBias = 0.3;   // pushes each new value away from the old one

const LutTriple kWhitePatch = {kCodeMax, kCodeMax, kCodeMax};
constexpr const char* kSearchFailed = "Fail to search!!";
constexpr std::string_view kName = ColorSpaceCalibration::kName;

struct StepFactors {
  int a, b, c;
};

struct Deltas {
  double x, y, Y;  // dx, dy (CIE 1931) and dY = -10 (√Ym − √Yt)
};

LutTriple limited(const std::array<long, 3>& values) {
  return {static_cast<std::int32_t>(std::clamp<long>(values[0], 0, kCodeMax)),
          static_cast<std::int32_t>(std::clamp<long>(values[1], 0, kCodeMax)),
          static_cast<std::int32_t>(std::clamp<long>(values[2], 0, kCodeMax))};
}

bool allBelow(const ColorSpaceStep& s, int limit) {
  return s.red < limit && s.green < limit && s.blue < limit;
}

// Gentle steps near black and at low luminance, halved again in the deep shadows.
StepFactors stepFactors(const ColorSpaceStep& s, double measuredY) {
  StepFactors f{400, 200, 100};
  if (!allBelow(s, kDimIndex + 1) && measuredY > 20.0) return f;
  f = measuredY <= 10.0 ? StepFactors{133, 66, 33} : StepFactors{200, 100, 50};
  if (measuredY < 2.0) f = {f.a / 2, f.b / 2, f.c / 2};
  return f;
}

// Each channel follows the luminance error, and the chromaticity error along the axis it moves
// most; the node's dominant channel takes the strongest factor.
std::array<double, 3> increments(const ColorSpaceStep& s, const Deltas& d, const StepFactors& k) {
  const int r = s.red, g = s.green, b = s.blue;
  if (r > g && r > b) return {d.Y - k.a * d.x, d.Y - k.c * d.y, d.Y + k.b * d.y};
  if (b > g && b > r) return {d.Y - k.a * d.x, d.Y - k.c * d.y, d.Y + k.a * d.y};
  if (g > b && g > r) return {d.Y - k.b * d.x, d.Y - k.a * d.y, d.Y + k.c * d.y};
  return {d.Y - k.a * d.x, d.Y - k.b * d.y, d.Y + k.c * d.y};
}

// Old value plus increment, biased by 0.3 in the increment's direction (a zero increment goes
// down), truncated towards zero; never below 0. The upper limit is applied by the caller.
long nextValue(std::int32_t old, double increment) {
  const double biased = old + increment + (increment > 0 ? kPatchBias : -kPatchBias);
  if (!(biased > 0)) return 0;
  return static_cast<long>(std::min(biased, 1e6));
}

double rootLuminance(double Y) {
  return std::sqrt(std::max(Y, 0.0));
}

class ColorSpaceRun {
 public:
  ColorSpaceRun(TableRun& tables, ColorSpaceSearch& search, ResumePolicy resume)
      : t_(tables),
        s_(search),
        resume_(resume),
        step_(ColorSpaceStep::Decode(tables.state().OperationStep)) {}

  std::optional<TimerRequest> step() {
    if (step_.opening != ColorSpaceStep::Opening::None) return readOpening();
    if (step_.callCount == 0) return setUpNode();
    if (step_.callCount == 1 && step_.node() != 0) return settle();
    return searchStep();
  }

 private:
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
    t_.send(command, value, sleepMs);
  }
  void drawPatch(const LutTriple& patch) {
    send(MonitorCommand::DrawPattern, PackRgb(patch[0], patch[1], patch[2]), kPatchSleep);
  }
  void log(const std::string& text) { t_.log(text); }
  void showEntry(int standard, int red, int green, int blue) {
    s_.nodeTarget = ShowColorSpaceEntry(t_.controls().colorSpaceList, t_.results(),
                                        static_cast<ColorStandard>(standard),
                                        t_.inputs().targetLuminance, red, green, blue);
  }
  void showResult() {
    ShowColorSpaceResult(t_.controls().colorSpaceList, s_.nodeResult, s_.nodeGainsCurrent);
  }
  void store(ColorSpaceStep next) { t_.state().OperationStep = next.encode(); }

  // What became of a saved run at the start of this one.
  enum class SavedRun { None, Resumed, Refused };

  std::optional<TimerRequest> setUpNode();
  std::optional<TimerRequest> readOpening();
  TimerRequest drawFirstPatch();
  SavedRun takeSavedRun();
  void loadRun(const ColorSpaceRunState& state);
  void startOnMonitor(bool firstStandard);
  void measureInNative();
  void saveRun();
  RunIdentity identity() const {
    const ColorSpaceInputs& inputs = t_.inputs();
    return {t_.monitorId(), inputs.colorSpaceMask, inputs.targetLuminance, inputs.targetGamma};
  }
  std::optional<TimerRequest> settle();
  std::optional<TimerRequest> searchStep();
  std::optional<TimerRequest> acceptNode(int slot);
  std::optional<TimerRequest> endColorSpace();
  // A table or snapshot that cannot be written ends the run: the tables it promises would not be
  // there.
  bool writeLut(const std::string& suffix, int entryCount) {
    const auto path =
        t_.folder() / (LutBaseName(static_cast<ColorStandard>(step_.standard)) + suffix);
    return t_.writeOrFail(kName, path,
                          [&] { return WriteCubeFile(path, s_.lut, entryCount, t_.env().log); });
  }

  TableRun& t_;
  ColorSpaceSearch& s_;
  ResumePolicy resume_;
  ColorSpaceStep step_;
};

std::optional<TimerRequest> ColorSpaceRun::setUpNode() {
  if (t_.inputs().nativeOnly) return t_.handOverToWhitePoint();
  s_.nodeAccepted = false;
  SavedRun saved = SavedRun::None;
  const bool runStart = t_.state().OperationStep == 0;
  if (runStart) {
    s_.stateUnsaved = false;
    s_.nodesOutOfReach = 0;
    saved = takeSavedRun();
    if (saved == SavedRun::Refused) return std::nullopt;
  }
  const bool resumed = saved == SavedRun::Resumed;
  if (step_.node() == 0) {
    log("Start Colorspace Calibration");
    if (!t_.writeStartMarker(kName)) return std::nullopt;
    s_.lut.fill({0, 0, 0});
    if (step_.standard == 0 || resumed) startOnMonitor(!resumed);
    measureInNative();
  } else {
    if (resumed) {
      startOnMonitor(false);
      measureInNative();
    }
    const int red = NodeCode(step_.red), green = NodeCode(step_.green), blue = NodeCode(step_.blue);
    log("Change CS Level " + std::to_string(kCodeMax));
    showEntry(step_.standard, red, green, blue);
    char text[64];  // room for three ints of any value
    std::snprintf(text, sizeof text, "Current Color(%d,%d,%d)", red, green, blue);
    log(text);
  }
  if (runStart) {
    drawPatch(kWhitePatch);
    step_.opening = ColorSpaceStep::Opening::White;
    store(step_);
    return TimerRequest{kRequestTimer, kNodeSetUpDelay};
  }
  return drawFirstPatch();
}

// The white has been read: black next, then the node's search.
std::optional<TimerRequest> ColorSpaceRun::readOpening() {
  if (step_.opening == ColorSpaceStep::Opening::White) {
    drawPatch({0, 0, 0});
    step_.opening = ColorSpaceStep::Opening::Black;
    store(step_);
    return TimerRequest{kRequestTimer, kNodeSetUpDelay};
  }
  step_.opening = ColorSpaceStep::Opening::None;
  return drawFirstPatch();
}

// A node's search starts from black at the first node, from the previous node's entry after it.
TimerRequest ColorSpaceRun::drawFirstPatch() {
  drawPatch(step_.node() == 0 ? LutTriple{0, 0, 0} : s_.previousNodeGains);
  step_.callCount = 1;
  store(step_);
  return TimerRequest{kRequestTimer, kNodeSetUpDelay};
}

// The monitor's set-up at the start of a run: colour processing for the calibration, and the
// standard chosen (the first selected one, unless a resumed run has chosen it).
void ColorSpaceRun::startOnMonitor(bool firstStandard) {
  send(MonitorCommand::SetCscGamma, kColorProcessingBypassed, kCscGammaSleep);
  t_.enteredLutSetUp();
  send(MonitorCommand::SetMonitorColorSpace, 1, kFirstColorSpaceSleep);
  if (firstStandard) {
    for (int k = 0; k < kColorStandardCount; ++k) {
      if (t_.inputs().colorSpaceMask & (1u << k)) {
        step_.standard = k;
        break;
      }
    }
  }
  t_.controls().colorSpaceChoice.setSelection(step_.standard);
  showEntry(step_.standard, 0, 0, 0);
}

// Every patch is measured in the native colour space, at full gains.
void ColorSpaceRun::measureInNative() {
  send(MonitorCommand::SetMonitorColorSpace, 0, kNativeColorSpaceSleep);
  ClearColorSpaceResult(t_.controls().colorSpaceList);
  s_.nodeGainsCurrent = kWhitePatch;
  s_.nodeGains[0] = kWhitePatch;
  send(MonitorCommand::RgbGain2, PackRgb(kCodeMax, kCodeMax, kCodeMax), kPatchSleep);
}

// A run interrupted on this monitor with these settings goes on at its next node when the
// operator wants it (or the caller asked for it); otherwise this run starts over.
ColorSpaceRun::SavedRun ColorSpaceRun::takeSavedRun() {
  if (resume_ == ResumePolicy::StartOver) {
    RemoveRunState(t_.folder());
    return SavedRun::None;
  }
  std::error_code ignored;
  const bool saved = std::filesystem::exists(t_.folder() / kRunStateFileName, ignored);
  if (resume_ == ResumePolicy::Ask && !saved) return SavedRun::None;
  auto found = ResumableRun(t_.folder(), identity());
  if (const auto* problem = std::get_if<std::string>(&found)) {
    log(*problem);
    if (resume_ == ResumePolicy::Ask) return SavedRun::None;
    t_.fail(kName, FailureKind::NotStarted, *problem);
    return SavedRun::Refused;
  }
  const ColorSpaceRunState& state = std::get<ColorSpaceRunState>(found);
  if (resume_ == ResumePolicy::Ask &&
      t_.env().prompts.showMessage({ResumeQuestion(state), "Color Space Calibration",
                                    MessageButtons::YesNo, MessageIcon::Question}) !=
          MessageAnswer::Yes) {
    RemoveRunState(t_.folder());
    return SavedRun::None;
  }
  loadRun(state);
  return SavedRun::Resumed;
}

void ColorSpaceRun::loadRun(const ColorSpaceRunState& state) {
  const int next = state.nextNode();
  s_.lut.fill({0, 0, 0});
  std::copy(state.entries.begin(), state.entries.end(), s_.lut.begin());
  s_.previousNodeGains = next > 0 ? state.entries.back() : LutTriple{0, 0, 0};
  step_ = {0, next % kCubeSize, next / kCubeSize % kCubeSize, next / (kCubeSize * kCubeSize),
           state.standard};
  store(step_);
  // The nodes done count towards the run's progress as if this run had measured them, and the
  // tables done are this run's too.
  int done = next;
  for (int k = 0; k < state.standard; ++k) {
    if (!(t_.inputs().colorSpaceMask & (1u << k))) continue;
    done += kCubeEntries;
    t_.completedTable(static_cast<ColorStandard>(k), 0);  // not measured by this run
  }
  t_.state().ProgressCount += done;
  log("Resume the " +
      std::string(ColorSpaceName(ColorSpaceOf(static_cast<ColorStandard>(state.standard)))) +
      " calibration at node " + std::to_string(next + 1) + " of " + std::to_string(kCubeEntries) +
      ".");
}

// After every accepted node: an interruption from here on loses no node accepted so far.
void ColorSpaceRun::saveRun() {
  if (SaveRunState(t_.folder(), RunStateAt(identity(), step_.standard, step_.node(), s_.lut)))
    return;
  if (!s_.stateUnsaved) log(UnsavedRunStateMessage(t_.folder()));
  s_.stateUnsaved = true;
}

// The first reading after a node change is taken while the panel may still be settling.
std::optional<TimerRequest> ColorSpaceRun::settle() {
  s_.nodeReadings[0] = t_.reading();
  s_.nodeResult = t_.reading();
  s_.nodeGains[0] = s_.nodeGains[1] = s_.nodeGainsCurrent = s_.previousNodeGains;
  step_.callCount = 2;
  store(step_);
  drawPatch(s_.nodeGainsCurrent);
  showResult();
  return TimerRequest{kRequestTimer, kSettleDelay};
}

std::optional<TimerRequest> ColorSpaceRun::searchStep() {
  const int i = step_.callCount - 1;
  for (int timer : {kMeterSetupTimer, kRequestTimer, kCompletionTimer})
    t_.env().loop.killTimer(timer);
  if (step_.node() == 0 && i == 0) s_.nodeGains[0] = s_.nodeGainsCurrent;

  ColorReading& reading = s_.nodeReadings[static_cast<std::size_t>(i)];
  reading = t_.reading();
  reading.CompareToTarget(s_.nodeTarget);
  const ColorReading& target = s_.nodeTarget;
  const Deltas d{reading.x - target.x, reading.y - target.y,
                 -10.0 * (rootLuminance(reading.lv) - rootLuminance(target.lv))};
  const double Ym = reading.lv;

  const bool close = std::abs(d.x) < 0.002 && std::abs(d.y) < 0.002 && std::abs(d.Y) <= 0.5;
  const bool closeNearBlack = allBelow(step_, kNearBlackIndex) && Ym < 3.0 &&
                              std::abs(d.x) < 0.005 && std::abs(d.y) < 0.005 &&
                              std::abs(d.Y) <= 0.3;
  if (close || closeNearBlack) s_.nodeAccepted = true;

  const auto inc = increments(step_, d, stepFactors(step_, Ym));
  const LutTriple& old = s_.nodeGains[static_cast<std::size_t>(i)];
  const std::array<long, 3> next = {nextValue(old[0], inc[0]), nextValue(old[1], inc[1]),
                                    nextValue(old[2], inc[2])};
  ++step_.callCount;
  store(step_);

  if (i >= kNodeSearchLimit) {
    log(kSearchFailed);
    t_.fail(kName, FailureKind::TargetNotReached, kSearchFailed);
    return std::nullopt;
  }
  if (allBelow(step_, kDarkIndex)) s_.nodeAccepted = true;
  const bool inTolerance = std::abs(reading.deltaUStar) < 0.02 &&
                           std::abs(reading.deltaVStar) < 0.02 && d.Y >= 0.0 && d.Y <= 0.5;
  if (inTolerance || s_.nodeAccepted) return acceptNode(i);

  s_.nodeResult = t_.reading();
  const LutTriple patch = limited(next);
  if (i > kRepeatCheckFrom) {
    const auto& gains = s_.nodeGains;
    if (patch == gains[static_cast<std::size_t>(i - 1)] &&
        patch == gains[static_cast<std::size_t>(i - 2)]) {
      // The patch no longer moves: the target lies beyond what the panel shows when a
      // channel is pinned at full drive; either way the next reading is the best there is.
      if (next[0] >= kCodeMax || next[1] >= kCodeMax || next[2] >= kCodeMax) {
        log("Not enough space!!");
        ++s_.nodesOutOfReach;
      }
      s_.nodeAccepted = true;
    } else {
      const auto repeats =
          std::count(gains.begin(), gains.begin() + i, gains[static_cast<std::size_t>(i)]);
      if (repeats > kRepeatLimit || i > kLongSearch) s_.nodeAccepted = true;
    }
  }
  s_.nodeGains[static_cast<std::size_t>(i + 1)] = patch;
  s_.nodeGainsCurrent = patch;
  drawPatch(patch);
  showResult();
  return TimerRequest{kRequestTimer, t_.inputs().measurementDelayMs};
}

std::optional<TimerRequest> ColorSpaceRun::acceptNode(int slot) {
  const LutTriple& gains = s_.nodeGains[static_cast<std::size_t>(slot)];
  s_.nodeAccepted = false;
  s_.nodeResult = t_.reading();
  s_.nodeGainsCurrent = gains;
  t_.results().entries[static_cast<std::size_t>(step_.standard)][0] = {t_.reading(), gains};
  showResult();
  t_.showProgress();

  const LutTriple entry = allBelow(step_, kDarkIndex) ? LutTriple{0, 0, 0} : gains;
  s_.lut[static_cast<std::size_t>(step_.node())] = entry;
  s_.previousNodeGains = entry;

  if (++step_.red > kLutLastIndex) {
    step_.red = 0;
    ++step_.green;
    if (!writeLut("_G.cube", kCubeSize * kCubeSize * step_.blue + kCubeSize * step_.green))
      return std::nullopt;
    if (step_.green > kLutLastIndex) {
      step_.green = 0;
      ++step_.blue;
      if (!writeLut("_B.cube", kCubeSize * kCubeSize * step_.blue)) return std::nullopt;
    }
  }
  step_.callCount = 0;
  store(step_);
  if (step_.blue <= kLutLastIndex) {
    saveRun();
    return TimerRequest{kRequestTimer, kNextNodeDelay};
  }
  return endColorSpace();
}

std::optional<TimerRequest> ColorSpaceRun::endColorSpace() {
  FillDarkCorner(s_.lut, s_.lut[static_cast<std::size_t>(NodeNumber(4, 4, 4))]);
  if (!writeLut(".cube", kCubeEntries)) return std::nullopt;
  t_.completedTable(static_cast<ColorStandard>(step_.standard), s_.nodesOutOfReach);
  s_.nodesOutOfReach = 0;

  for (int k = step_.standard + 1; k < kColorStandardCount; ++k) {
    if (t_.inputs().colorSpaceMask & (1u << k)) {
      step_ = ColorSpaceStep{0, 0, 0, 0, k};
      store(step_);
      saveRun();
      showEntry(k, 0, 0, 0);
      return TimerRequest{kCompletionTimer, kNextColorSpaceDelay};
    }
  }

  RemoveRunState(t_.folder());
  return t_.complete(kName);
}

}  // namespace

ColorSpaceStep ColorSpaceStep::Decode(std::uint32_t word) {
  return {static_cast<int>(word & kCallCountMask),
          static_cast<int>(word >> kRedShift & kFieldMask),
          static_cast<int>(word >> kGreenShift & kFieldMask),
          static_cast<int>(word >> kBlueShift & kFieldMask),
          static_cast<int>(word >> kStandardShift & kStandardMask),
          static_cast<ColorSpaceStep::Opening>(word >> kOpeningShift & kOpeningMask)};
}

std::uint32_t ColorSpaceStep::encode() const {
  return (static_cast<std::uint32_t>(callCount) & kCallCountMask) |
         (static_cast<std::uint32_t>(red) & kFieldMask) << kRedShift |
         (static_cast<std::uint32_t>(green) & kFieldMask) << kGreenShift |
         (static_cast<std::uint32_t>(blue) & kFieldMask) << kBlueShift |
         (static_cast<std::uint32_t>(standard) & kStandardMask) << kStandardShift |
         (static_cast<std::uint32_t>(opening) & kOpeningMask) << kOpeningShift;
}

std::optional<TimerRequest> StepColorSpace(TableRun& tables, ColorSpaceSearch& search,
                                           ResumePolicy resume) {
  if (tables.state().OperationStep == 0) tables.begin();
  return ColorSpaceRun(tables, search, resume).step();
}

void ColorSpaceCalibration::step(int) {
  if (const auto next = StepColorSpace(tables_, search_, resume))
    tables_.env().loop.setTimer(next->timer, next->delay);
}

}  // namespace tintra
