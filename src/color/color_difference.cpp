// The colour difference between a reading and its target.
#include "color/color_difference.h"

#include <cmath>

namespace tintra {

// L = 116·(Y_s / Y_t)^(1/3) − 16, ΔL* = L − 100, Δu* = 13·Y_t·(u'_s − u'_t),
// Δv* = 13·Y_t·(v'_s − v'_t), ΔE = √(Δu*² + Δv*² + ΔL*²) (after CIE 15:2018, 8.2.1).
ColorDifferenceResult ColorDifference(const UcsLuminance& sample, const UcsLuminance& target) {
  const double lightness = 116.0 * std::cbrt(sample.Y / target.Y) - 16.0;
  ColorDifferenceResult result;
  result.deltaUStar = 13.0 * target.Y * (sample.uPrime - target.uPrime);
  result.deltaVStar = 13.0 * target.Y * (sample.vPrime - target.vPrime);
  result.deltaLStar = lightness - 100.0;
  result.deltaE =
      std::sqrt(result.deltaUStar * result.deltaUStar + result.deltaVStar * result.deltaVStar +
                result.deltaLStar * result.deltaLStar);
  return result;
}

}  // namespace tintra
