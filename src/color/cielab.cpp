// CIE 1976 L*a*b* of a colour seen against a reference white.
#include "color/cielab.h"

#include <cmath>

namespace tintra {
namespace {

// f(t) = t^(1/3) above (6/29)³, else t / (3·(6/29)²) + 4/29: the curve stays continuous in value
// and slope where the cube root would become infinitely steep near black.
double labCompand(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  if (t > kDelta * kDelta * kDelta) return std::cbrt(t);
  return t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

// L* = 116·f(Y/Yn) − 16, a* = 500·(f(X/Xn) − f(Y/Yn)), b* = 200·(f(Y/Yn) − f(Z/Zn)).
Lab LabFromXyz(const Tristimulus& sample, const Tristimulus& white) {
  const double fx = labCompand(sample.X / white.X);
  const double fy = labCompand(sample.Y / white.Y);
  const double fz = labCompand(sample.Z / white.Z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// X = x·Y / y, Z = (1 − x − y)·Y / y.
Tristimulus TristimulusFromXyY(double x, double y, double Y) {
  if (y == 0.0) return {};
  return {x * Y / y, Y, (1.0 - x - y) * Y / y};
}

}  // namespace tintra
