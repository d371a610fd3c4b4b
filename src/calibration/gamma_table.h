// The gamma table a gamma calibration uploads: a fitted gamma and the luminance of every 8-bit
// grey code, from a measured grey ramp.
#pragma once

#include <span>
#include <vector>

#include "files/calibration_data.h"

namespace tintra {

// The largest luminance a table entry holds, cd/m².
inline constexpr double kLargestGammaTableLuminance = 655.35;

struct GammaTableResult {
  GammaTable table{};         // luminance of codes 0…255 in 0.01 cd/m² (times `scale`), rising
  double gamma = 0.0;         // luminance-weighted fit of ln Y over ln code
  std::vector<int> repaired;  // each j whose entry j + 1 had to be raised above entry j
  // 1, or below 1 when the brightest point is above the 655.35 cd/m² an entry holds: every
  // entry is then that much lower, so the table keeps the ramp's shape and its white fits.
  double scale = 1.0;
};

// From `points[0]`…`points[n]` (n one of 16, 32, 64, 128, 256; point i is the luminance of grey
// code i·256/n − 1, point 0 black): the weighted least-squares gamma of ln Y on ln code (weights
// the luminances, ln Y of −5 below 10⁻⁵ cd/m²), and the table interpolated linearly between the
// points from 0 at code 0, scaled down to fit when its white does not, each entry not above its
// predecessor raised to one more.
GammaTableResult ComputeGammaTable(std::span<const double> points, int n);

}  // namespace tintra
