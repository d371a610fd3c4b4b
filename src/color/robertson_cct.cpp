// Correlated colour temperature by Robertson's method.
#include "color/robertson_cct.h"

#include <cmath>
#include <limits>

#include "color/colorimetric_data.h"

namespace tintra {

// Robertson (1968): d_i = (v − v_i) − t_i·(u − u_i) changes sign between the bracketing lines
// i−1 and i; with the distances normalised by √(1 + t²), p = d_{i−1} / (d_{i−1} − d_i) and
// 1/T = r_{i−1} + p·(r_i − r_{i−1}).
std::int32_t RobertsonCct(double u, double v) {
  double previous = 0.0;
  for (std::size_t i = 0; i < RobertsonTable.size(); ++i) {
    const RobertsonLine& line = RobertsonTable[i];
    const double distance = (v - line.v) - line.slope * (u - line.u);
    const bool bracketed =
        i > 0 && ((distance < 0.0 && previous >= 0.0) || (distance >= 0.0 && previous < 0.0));
    if (!bracketed) {
      previous = distance;
      continue;
    }
    const RobertsonLine& before = RobertsonTable[i - 1];
    const double di = distance / std::sqrt(1.0 + line.slope * line.slope);
    const double dm = previous / std::sqrt(1.0 + before.slope * before.slope);
    const double p = dm / (dm - di);
    const double kelvin =
        1.0 / (before.reciprocalKelvin + p * (line.reciprocalKelvin - before.reciprocalKelvin));
    // Next to the infinite-temperature line 1/r exceeds the integer range; saturate there.
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    return kelvin >= kLargest ? std::numeric_limits<std::int32_t>::max()
                              : static_cast<std::int32_t>(kelvin);
  }
  return -1;
}

}  // namespace tintra
