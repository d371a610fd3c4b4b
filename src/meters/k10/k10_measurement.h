// A K-10 reading: the colorimetric record plus what the driver knows about the measurement.
#pragma once

#include <array>
#include <cstdint>

#include "color/colorimetry.h"

namespace tintra {

struct K10Measurement : ColorMeasurement {
  double uncorrectedX = 0.0;  // the meter's tristimulus values before the correction matrix
  double uncorrectedY = 0.0;
  double uncorrectedZ = 0.0;
  std::array<std::int32_t, 3> rangeNumbers{1, 1, 1};  // 1…6 per channel
  std::int32_t sampleCount = 0;  // 1 for every decoded reading, 0 in a fresh record
};

// x, y, u', v', the locus CCT and Δuv of X, Y, Z exactly as the meter reported them: unlike
// ComputeColorimetry, tiny and negative values are kept, since they are the meter's own answer.
K10Measurement K10Colorimetry(double X, double Y, double Z);

}  // namespace tintra
