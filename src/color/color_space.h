// Colour-space identifiers, the standards behind them and their transfer and gamma settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "color/colorimetric_data.h"

namespace tintra {

// The colour spaces the monitor can emulate; the same numbers are sent to the monitor and index
// the per-colour-space result sets.
enum class ColorSpaceId : std::int32_t {
  Native = 0,  // the panel's own gamut: no target data
  Bt709 = 1,
  SmpteC = 2,
  Ebu = 3,
  Ntsc = 4,
  DCinema = 5,
  Bt2020 = 6,
};
inline constexpr int kColorSpaceCount = 7;

// A colour standard with target data: the standard index (ColorSpaceId − 1), which is also the
// row of StandardMatrices and the position in the Calibration tab's colour-space list.
enum class ColorStandard : std::int32_t {
  Bt709 = 0,
  SmpteC = 1,
  Ebu = 2,
  Ntsc = 3,
  DCinema = 4,
  Bt2020 = 5,
};
inline constexpr int kColorStandardCount = 6;

// Codes of the monitor's gamma presets that go with a colour space.
inline constexpr std::int32_t kMonitorGammaCode22 = 14;
inline constexpr std::int32_t kMonitorGammaCodeOther = 16;
inline constexpr std::int32_t kMonitorGammaCodeDCinema = 19;

// The name shown for a colour space ("Native", "BT.709", …); empty for a value out of range.
std::string_view ColorSpaceName(ColorSpaceId space);

// The colour space of a shown name, compared without regard to case.
std::optional<ColorSpaceId> ColorSpaceFromName(std::string_view name);

// The standard behind a colour space; none for Native or a value out of range.
std::optional<ColorStandard> StandardOf(ColorSpaceId space);

// A standard index 0…5 as a standard; none out of range.
std::optional<ColorStandard> StandardFromIndex(int index);

inline constexpr ColorSpaceId ColorSpaceOf(ColorStandard standard) {
  return static_cast<ColorSpaceId>(static_cast<std::int32_t>(standard) + 1);
}

// The standard's RGB → XYZ matrix (rows X, Y, Z; Y = 1 for white).
const Matrix3& StandardMatrix(ColorStandard standard);

// Exponent of the standard's power-law transfer function: 2.6 for D-Cinema, 2.2 otherwise.
double TransferExponent(ColorStandard standard);

// Monitor gamma preset for a colour space: the D-Cinema preset for D-Cinema, else the 2.2 preset
// when the target gamma is exactly 2.2 and the other preset otherwise.
std::int32_t MonitorGammaCode(ColorSpaceId space, double targetGamma);

}  // namespace tintra
