// The operator's sensor-deviation correction, added to every reading.
#include "meters/sensor_deviation.h"

#include <charconv>
#include <cstdlib>

namespace tintra {
namespace {

constexpr double kChromaticityStep = 10000.0;  // deviation units per unit of x or y

// The whole field must be an optionally signed decimal integer; blanks around it are allowed.
int deviationField(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return 0;
  const auto last = text.find_last_not_of(" \t");
  text = text.substr(first, last - first + 1);
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return 0;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return std::abs(value) <= kSensorDeviationLimit ? value : 0;
}

}  // namespace

SensorDeviation ReadSensorDeviation(std::string_view xText, std::string_view yText,
                                    std::string_view luminanceText) {
  return {deviationField(xText), deviationField(yText), deviationField(luminanceText)};
}

CorrectedXyLv ApplySensorDeviation(const SensorDeviation& deviation, double x, double y,
                                   double lv) {
  return {x + deviation.dx / kChromaticityStep, y + deviation.dy / kChromaticityStep,
          lv + deviation.dY};
}

}  // namespace tintra
