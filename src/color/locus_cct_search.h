// Correlated colour temperature and Δuv by searching a Hermite spline of the Planckian locus.
#pragma once

namespace tintra {

struct LocusCct {
  double cct = 0.0;      // kelvin; 0 when not ok
  double deltaUv = 0.0;  // signed CIE 1960 distance, positive above the locus; 0 when not ok
  bool ok = false;       // false when no locus point lies within the limit
};

// The nearest point of the locus spline to CIE 1960 (u, v): its temperature and the signed distance
// to it, if that distance is at most `limit`.
LocusCct LocusCctSearch(double u, double v, double limit);

}  // namespace tintra
