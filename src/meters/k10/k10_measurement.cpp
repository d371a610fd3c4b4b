// A K-10 reading: the colorimetric record plus what the driver knows about the measurement.
#include "meters/k10/k10_measurement.h"

#include "color/chromaticity.h"
#include "color/colorimetric_data.h"
#include "color/locus_cct_search.h"

namespace tintra {
namespace {

constexpr double kBlackSum = 1e-7;  // stands in for X + Y + Z = 0
constexpr double kSmallestUcsDenominator = 0.001;

}  // namespace

// x = X / S, y = Y / S with S = X + Y + Z, then u', v, v' (CIE 15:2018, 7.3 and 8.2).
K10Measurement K10Colorimetry(double X, double Y, double Z) {
  K10Measurement m;
  m.X = X;
  m.Y = Y;
  m.Z = Z;
  const double sum = X + Y + Z == 0.0 ? kBlackSum : X + Y + Z;
  m.x = X / sum;
  m.y = Y / sum;
  // Far outside the spectrum locus (negative values) the scales have no meaning: u' = v' = 0.
  const bool outsideScales = 12.0 * m.y - 2.0 * m.x + 3.0 < kSmallestUcsDenominator;
  const UcsCoordinates ucs = outsideScales ? UcsCoordinates{} : ChromaticityToUcs(m.x, m.y);
  m.uPrime = ucs.u;
  m.vPrime = ucs.vPrime;
  const LocusCct locus = LocusCctSearch(ucs.u, ucs.v, kLocusDeltaUvLimit);
  m.cct = locus.cct;
  m.deltaUv = locus.deltaUv;
  if (!locus.ok) m.errorFlags |= kCctNotDeterminedFlag;
  return m;
}

}  // namespace tintra
