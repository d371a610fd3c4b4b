// A K-10 reading: the colorimetric record plus what the driver knows about the measurement.
#include "meters/k10/k10_measurement.h"

#include "color/colorimetric_data.h"
#include "color/locus_cct_search.h"

namespace tintra {
namespace {

constexpr double kBlackSum = 1e-7;  // stands in for X + Y + Z = 0
constexpr double kSmallestUcsDenominator = 0.001;

}  // namespace

// x = X / S, y = Y / S with S = X + Y + Z; u' = 4x / d, v' = 9y / d, v = 6y / d with
// d = 12y − 2x + 3 (CIE 15:2018, 7.3 and 8.2).
K10Measurement K10Colorimetry(double X, double Y, double Z) {
  K10Measurement m;
  m.X = X;
  m.Y = Y;
  m.Z = Z;
  double sum = X + Y + Z;
  if (sum == 0.0) sum = kBlackSum;
  m.x = X / sum;
  m.y = Y / sum;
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

}  // namespace tintra
