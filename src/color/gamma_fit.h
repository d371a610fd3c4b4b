// Fitting a power law, luminance = scale · level^gamma, to a measured grey ramp.
#pragma once

#include <span>

namespace tintra {

struct GammaFit {
  bool fitted = false;
  double gamma = 1.0;
  double scale = 1.0;
  // Scale of a pure 2.2 power curve through the same weighted centre. Meaningful only when
  // fitted; callers keep their previous value otherwise.
  double scaleAt22 = 1.0;
};

// The first five points are never used (they sit in the panel's black floor). Of the points
// 5…count−1 (count = the shorter span's length) at least two are needed, and their levels must
// not all be equal; otherwise the result is not fitted, with gamma and scale 1. Levels or
// luminances below 10⁻⁵ count as e⁻⁵.
GammaFit FitGamma(std::span<const double> levels, std::span<const double> luminances);

}  // namespace tintra
