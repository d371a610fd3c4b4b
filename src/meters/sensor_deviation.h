// The operator's sensor-deviation correction, added to every reading.
#pragma once

#include <string_view>

namespace tintra {

// dx and dy in units of 0.0001 of chromaticity, dY in cd/m².
struct SensorDeviation {
  int dx = 0;
  int dy = 0;
  int dY = 0;
  bool operator==(const SensorDeviation&) const = default;
};

// The three "Sensor Deviation" fields "x:", "y:" and "Y:". A field that is not a decimal integer
// within ±kSensorDeviationLimit counts as 0.
SensorDeviation ReadSensorDeviation(std::string_view xText, std::string_view yText,
                                    std::string_view luminanceText);

inline constexpr int kSensorDeviationLimit = 1000;

struct CorrectedXyLv {
  double x = 0.0;
  double y = 0.0;
  double lv = 0.0;
};

// x + dx / 10000, y + dy / 10000, Lv + dY.
CorrectedXyLv ApplySensorDeviation(const SensorDeviation& deviation, double x, double y, double lv);

}  // namespace tintra
