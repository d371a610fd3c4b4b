#include "sim/panel/test_patterns.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tintra::sim {
namespace {

constexpr double kThird = 1.0 / 3.0;
constexpr double kBar75 = 191.0 / 255.0;

// The probe sits on the border of the centre bars (green | magenta) or on mid-level ramps.
constexpr std::array<PatternPatch, 2> kInputCalibration{{{0.5, {1, 1, 1}}, {0.5, {0, 0, 0}}}};
constexpr std::array<PatternPatch, 2> kBars100{{{0.5, {0, 1, 0}}, {0.5, {1, 0, 1}}}};
constexpr std::array<PatternPatch, 2> kBars75{{{0.5, {0, kBar75, 0}}, {0.5, {kBar75, 0, kBar75}}}};
constexpr std::array<PatternPatch, 1> kLumaRamp{{{1.0, {0.5, 0.5, 0.5}}}};
constexpr std::array<PatternPatch, 3> kRgbRamp{
    {{kThird, {0.5, 0, 0}}, {kThird, {0, 0.5, 0}}, {kThird, {0, 0, 0.5}}}};

constexpr double kVideoMeanLevel = 0.45;
constexpr double kVideoSwing = 0.25;
constexpr double kVideoPeriodMs = 6000.0;

}  // namespace

std::span<const PatternPatch> CustomPatternUnderProbe(int number) {
  switch (number) {
    case 1:
      return kBars100;
    case 2:
      return kBars75;
    case 3:
      return kLumaRamp;
    case 4:
      return kRgbRamp;
    default:
      return kInputCalibration;
  }
}

RgbLevel VideoLevelAt(Millis time) {
  const double phase = 2.0 * std::numbers::pi * static_cast<double>(time) / kVideoPeriodMs;
  const double level = kVideoMeanLevel + kVideoSwing * std::sin(phase);
  // A warm scene whose colour drifts a little against its brightness.
  return {level * 1.05, level, level * (0.9 + 0.05 * std::cos(phase))};
}

}  // namespace tintra::sim
