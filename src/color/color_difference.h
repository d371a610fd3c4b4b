// The colour difference between a reading and its target.
#pragma once

namespace tintra {

// A colour as the difference works on it: CIE 1976 u', v' and luminance Y (cd/m²).
struct UcsLuminance {
  double uPrime = 0.0;
  double vPrime = 0.0;
  double Y = 0.0;
};

struct ColorDifferenceResult {
  double deltaUStar = 0.0;
  double deltaVStar = 0.0;
  double deltaLStar = 0.0;
  double deltaE = 0.0;
};

// CIELUV-like difference of `sample` against `target`. The chromatic terms are scaled by the
// target's luminance itself (not its lightness), and the lightness uses the cube root alone.
// A target luminance of 0 gives an infinite (or, with a black sample, undefined) ΔL* and ΔE.
ColorDifferenceResult ColorDifference(const UcsLuminance& sample, const UcsLuminance& target);

}  // namespace tintra
