// The chromaticity of every monochromatic light the standard observer sees, 360 nm to 830 nm.
#pragma once

#include <array>
#include <cstddef>

#include "color/colorimetric_data.h"

namespace tintra {

inline constexpr std::size_t kMonochromaticLocusCount =
    static_cast<std::size_t>((kCmfLastWavelengthNm - kCmfFirstWavelengthNm) / kCmfStepNm + 1);

// Entry i is the CIE 1931 2° xy of light at kCmfFirstWavelengthNm + i nm:
// x = x̄ / (x̄ + ȳ + z̄), y = ȳ / (x̄ + ȳ + z̄). Generated at build time from the colour-matching
// functions (resources/cie1931_2deg_cmf_1nm.csv).
extern const std::array<Chromaticity, kMonochromaticLocusCount> MonochromaticLocus;

// The locus point at a whole wavelength inside the table's range.
inline Chromaticity MonochromaticLocusAt(int wavelengthNm) {
  return MonochromaticLocus[static_cast<std::size_t>((wavelengthNm - kCmfFirstWavelengthNm) /
                                                     kCmfStepNm)];
}

}  // namespace tintra
