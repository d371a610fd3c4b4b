// Correlated colour temperature by Robertson's method.
#pragma once

#include <cstdint>

namespace tintra {

// The CCT in whole kelvin (truncated) of CIE 1960 (u, v), interpolated between the two of
// Robertson's isotemperature lines that bracket the point; −1 when no pair of lines brackets it
// (every point below 1666.7 K, or too far off the locus). There is no distance limit. A point on
// or just beside the infinite-temperature line gives INT32_MAX.
std::int32_t RobertsonCct(double u, double v);

}  // namespace tintra
