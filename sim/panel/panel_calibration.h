// The colour data a monitor keeps for its panel: white gains, gamma tables, backlight, gamma setup.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tintra::sim {

inline constexpr int kPanelColorSpaceCount = 7;  // ColorSpaceId 0 (Native) … 6 (BT.2020)
inline constexpr int kWhitePresetSlots = 8;      // white-row slots per colour space; 7 are used
inline constexpr int kWhitePresetCount = 7;
inline constexpr int kGammaTableSize = 256;  // one entry per 8-bit grey code
inline constexpr int kBacklightMax = 100;

// Gamma presets the monitor knows, by the code that selects them.
inline constexpr std::uint8_t kGammaCode22 = 14;       // exponent 2.2
inline constexpr std::uint8_t kGammaCode235 = 16;      // exponent 2.35
inline constexpr std::uint8_t kGammaCodeDCinema = 19;  // exponent 2.6
// The panel-gamma offset that changes nothing; each step away moves the exponent by 0.025.
inline constexpr std::uint8_t kNeutralGammaOffset = 8;
inline constexpr std::uint8_t kMaxGammaOffset = 16;
inline constexpr double kGammaOffsetStep = 0.025;

// Temperature code of the D-Cinema white preset (the DCI white has no kelvin code of its own).
inline constexpr std::uint16_t kDCinemaTemperatureCode = 11000;
// Bit 15 of a temperature code marks a selection made by a calibration; the preset is the same.
inline constexpr std::uint16_t kCalibrationTemperatureFlag = 0x8000;
inline constexpr std::uint16_t kTemperatureCodeMask = 0x3FFF;

struct RgbGains {
  std::uint8_t red = 255;
  std::uint8_t green = 255;
  std::uint8_t blue = 255;
  bool operator==(const RgbGains&) const = default;
};

// Luminance of grey codes 0…255 in 0.01 cd/m², measured with the monitor's gamma processing
// bypassed; the monitor derives its gamma correction from it.
using GammaTable = std::array<std::uint16_t, kGammaTableSize>;

struct PanelCalibration {
  // [colour space][white preset]
  std::array<std::array<RgbGains, kWhitePresetSlots>, kPanelColorSpaceCount> whiteGains{};
  // [colour space]; none until a table is uploaded (the default panel gamma stands in then)
  std::array<std::optional<GammaTable>, kPanelColorSpaceCount> gammaTables{};
  int backlight = 80;                      // 0…100
  std::uint16_t panelGammaTimes100 = 220;  // the panel's gamma as the monitor assumes it
  std::uint8_t panelGammaOffset = kNeutralGammaOffset;  // 0…16
  std::uint8_t gammaCode = kGammaCode22;

  bool operator==(const PanelCalibration&) const = default;
};

// The white preset (0…6) a temperature code selects, bit 15 ignored; none for an unknown code.
std::optional<int> WhitePresetOfTemperatureCode(std::uint16_t code);
// The kelvin of each preset's code (the D-Cinema preset answers kDCinemaTemperatureCode).
std::uint16_t TemperatureCodeOfWhitePreset(int preset);
// The exponent a gamma code selects; none for an unknown code.
std::optional<double> GammaOfCode(std::uint8_t code);

}  // namespace tintra::sim
