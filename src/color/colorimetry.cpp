// The full colorimetric record of one measurement, from XYZ or from xyY.
#include "color/colorimetry.h"

#include <cmath>

#include "color/colorimetric_data.h"
#include "color/locus_cct_search.h"

namespace tintra {
namespace {

constexpr double kNegligibleTristimulus = 1e-10;  // meter noise round black
constexpr double kBlackSum = 1e-7;                // stands in for X + Y + Z = 0
constexpr double kSmallestUcsDenominator = 0.001;

double withoutNoise(double value) {
  return std::abs(value) < kNegligibleTristimulus ? 0.0 : value;
}

bool invalidTristimulus(double value) {
  return !std::isfinite(value) || value < 0.0;
}

}  // namespace

// x = X / (X + Y + Z), y = Y / (X + Y + Z); u' = 4x / d, v' = 9y / d, CIE 1960 v = 6y / d with
// d = −2x + 12y + 3 (CIE 15:2018, 7.3 and 8.2).
ColorMeasurement ComputeColorimetry(double X, double Y, double Z) {
  ColorMeasurement m;
  m.X = withoutNoise(X);
  m.Y = withoutNoise(Y);
  m.Z = withoutNoise(Z);
  // A NaN or infinity would poison every derived field just as a negative value would.
  if (invalidTristimulus(m.X) || invalidTristimulus(m.Y) || invalidTristimulus(m.Z)) {
    m.X = m.Y = m.Z = 0.0;
    m.errorFlags |= kInvalidTristimulusFlag;
  }
  double sum = m.X + m.Y + m.Z;
  if (sum == 0.0) sum = kBlackSum;
  m.x = m.X / sum;
  m.y = m.Y / sum;

  double v = 0.0;
  const double d = 12.0 * m.y - 2.0 * m.x + 3.0;
  if (d >= kSmallestUcsDenominator) {
    m.uPrime = 4.0 * m.x / d;
    m.vPrime = 9.0 * m.y / d;
    v = 6.0 * m.y / d;
  }
  const LocusCct locus = LocusCctSearch(m.uPrime, v, kLocusDeltaUvLimit);
  m.cct = locus.cct;
  m.deltaUv = locus.deltaUv;
  if (!locus.ok) m.errorFlags |= kCctNotDeterminedFlag;
  return m;
}

// X = x·Y / y, Z = Y / y − X − Y (CIE 15:2018, 7.3).
ColorMeasurement ColorimetryFromXyY(double x, double y, double Y) {
  if (y == 0.0) {
    ColorMeasurement m = ComputeColorimetry(0.0, 0.0, 0.0);
    m.errorFlags |= kInvalidTristimulusFlag;
    return m;
  }
  const double X = x * Y / y;
  return ComputeColorimetry(X, Y, Y / y - X - Y);
}

}  // namespace tintra
