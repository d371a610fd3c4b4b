// The chromaticity the program aims at for a colour temperature.
#pragma once

#include <cstdint>
#include <optional>

#include "color/colorimetric_data.h"

namespace tintra {

// Target CIE 1931 xy of a temperature in kelvin: the Planckian point, except the video white for
// 6500 K and the D-Cinema white for 6302 K. None outside 1000…25000 K.
std::optional<Chromaticity> TemperatureChromaticity(std::int32_t kelvin);

}  // namespace tintra
