// Fitting a power law, luminance = scale · level^gamma, to a measured grey ramp.
#pragma once

#include <optional>
#include <span>

namespace tintra {

// A fitted power law. It exists only as the result of a successful fit, so no field has a
// stand-in value that could pass for a measured one.
struct GammaFit {
  double gamma;
  double scale;
  // Scale of a pure 2.2 power curve through the same weighted centre.
  double scaleAt22;
};

// The first five points are never used (they sit in the panel's black floor). Of the points
// 5…count−1 (count = the shorter span's length) at least two are needed, and their levels must
// not all be equal; otherwise there is no fit. Levels or luminances below 10⁻⁵ count as e⁻⁵.
std::optional<GammaFit> FitGamma(std::span<const double> levels,
                                 std::span<const double> luminances);

}  // namespace tintra
