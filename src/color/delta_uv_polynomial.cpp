// Distance from the Planckian locus by the ANSI C78.377 polynomial.
#include "color/delta_uv_polynomial.h"

#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

// Centre of the polar coordinates in CIE 1960 uv.
constexpr double kCentreU = 0.292;
constexpr double kCentreV = 0.24;

}  // namespace

// ANSI C78.377-2015, annex: Lfp = |(u, v) − (0.292, 0.24)|, a = arccos((u − 0.292) / Lfp),
// Lbb = Σ k_n·aⁿ (n = 0…6), Δuv = Lfp − Lbb.
double DeltaUvPolynomial(double u, double v) {
  const double du = u - kCentreU;
  const double dv = v - kCentreV;
  const double lfp = std::sqrt(du * du + dv * dv);
  if (lfp == 0.0) return 0.0;
  // Rounding can put du / Lfp a hair outside [−1, 1], where arccos is undefined.
  const double a = std::acos(std::clamp(du / lfp, -1.0, 1.0));
  const double lbb =
      ((((((-0.00616793 * a + 0.0893944) * a - 0.5179722) * a + 1.5317403) * a - 2.4243787) * a +
        1.925865) *
           a -
       0.471106);
  return lfp - lbb;
}

}  // namespace tintra
