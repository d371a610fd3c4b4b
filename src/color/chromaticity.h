// Conversions between CIE 1931 xy and the CIE 1960 / CIE 1976 uniform chromaticity scales.
#pragma once

#include <cmath>

#include "color/colorimetric_data.h"

namespace tintra {

// A chromaticity in the uniform scales: u (= CIE 1976 u'), CIE 1960 v and CIE 1976 v' = 1.5·v.
struct UcsCoordinates {
  double u = 0.0;
  double v = 0.0;
  double vPrime = 0.0;
};

// u = 4x / (−2x + 12y + 3), v = 6y / (…), v' = 9y / (…) (CIE 15:2018, 8.1 and 8.2).
// The denominator must not be 0; it is at least 1 for every physically possible chromaticity.
constexpr UcsCoordinates ChromaticityToUcs(double x, double y) {
  const double d = -2.0 * x + 12.0 * y + 3.0;
  return {4.0 * x / d, 6.0 * y / d, 9.0 * y / d};
}

constexpr UcsCoordinates ChromaticityToUcs(Chromaticity c) {
  return ChromaticityToUcs(c.x, c.y);
}

// Δuv between two chromaticities: their distance in the CIE 1960 uv plane (how far a grey's tint
// lies from its target white, in the unit the operator knows from the locus Δuv).
inline double UvDistance(Chromaticity first, Chromaticity second) {
  const UcsCoordinates a = ChromaticityToUcs(first);
  const UcsCoordinates b = ChromaticityToUcs(second);
  return std::hypot(a.u - b.u, a.v - b.v);
}

}  // namespace tintra
