#include "sim/panel/factory_calibration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "color/colorimetric_data.h"
#include "color/temperature_chromaticity.h"
#include "sim/panel/matrix3.h"
#include "sim/panel/panel_physics.h"

namespace tintra::sim {
namespace {

// The factory aims the strongest channel of each white at this gain, leaving headroom.
constexpr double kFactoryTopGain = 248.0;
// How far the factory line's gains miss, per channel, in gain steps; varied by colour space.
constexpr std::array<std::array<int, 3>, 3> kFactoryMisses{{{3, -2, 4}, {-2, 3, -3}, {2, 2, -4}}};

Chromaticity presetWhite(int preset) {
  const std::uint16_t code = TemperatureCodeOfWhitePreset(preset);
  if (code == kDCinemaTemperatureCode) return kDCinemaWhite;
  return TemperatureChromaticity(code).value_or(kVideoWhite);
}

// Gains (relative, strongest 1) that turn the native white into `white`.
Vector3 gainsFor(Chromaticity white) {
  const Vector3 xyz{white.x / white.y, 1.0, (1.0 - white.x - white.y) / white.y};
  const Vector3 gains = Multiply(Inverse(NativeMatrix()), xyz);
  const double strongest = std::max({gains[0], gains[1], gains[2]});
  return {gains[0] / strongest, gains[1] / strongest, gains[2] / strongest};
}

std::uint8_t factoryGain(double relative, int miss) {
  return static_cast<std::uint8_t>(
      std::clamp(static_cast<int>(std::lround(relative * kFactoryTopGain)) + miss, 0, 255));
}

}  // namespace

PanelCalibration FactoryCalibration() {
  PanelCalibration calibration;
  for (int preset = 0; preset < kWhitePresetCount; ++preset) {
    const Vector3 gains = gainsFor(presetWhite(preset));
    for (int space = 0; space < kPanelColorSpaceCount; ++space) {
      const auto& miss = kFactoryMisses[(space + preset) % kFactoryMisses.size()];
      calibration.whiteGains[space][preset] = {factoryGain(gains[0], miss[0]),
                                               factoryGain(gains[1], miss[1]),
                                               factoryGain(gains[2], miss[2])};
    }
  }
  return calibration;
}

}  // namespace tintra::sim
