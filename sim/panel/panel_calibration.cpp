#include "sim/panel/panel_calibration.h"

namespace tintra::sim {
namespace {

// Temperature code of each white preset, in preset order (the white rows of a calibration).
constexpr std::array<std::uint16_t, kWhitePresetCount> kPresetCodes{
    3200, 4300, 5400, 6500, 7800, 9300, kDCinemaTemperatureCode};

struct GammaPreset {
  std::uint8_t code;
  double exponent;
};
constexpr std::array<GammaPreset, 3> kGammaPresets{{
    {kGammaCode22, 2.2},
    {kGammaCode235, 2.35},
    {kGammaCodeDCinema, 2.6},
}};

}  // namespace

std::optional<int> WhitePresetOfTemperatureCode(std::uint16_t code) {
  const std::uint16_t kelvin = code & kTemperatureCodeMask;
  for (int preset = 0; preset < kWhitePresetCount; ++preset)
    if (kPresetCodes[preset] == kelvin) return preset;
  return std::nullopt;
}

std::uint16_t TemperatureCodeOfWhitePreset(int preset) {
  return kPresetCodes.at(static_cast<std::size_t>(preset));
}

std::optional<double> GammaOfCode(std::uint8_t code) {
  for (const auto& preset : kGammaPresets)
    if (preset.code == code) return preset.exponent;
  return std::nullopt;
}

}  // namespace tintra::sim
