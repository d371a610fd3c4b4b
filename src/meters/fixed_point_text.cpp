// Right-aligned number texts for displays and logs, independent of the process locale.
#include "meters/fixed_point_text.h"

#include <charconv>
#include <cmath>

namespace tintra {
namespace {

std::string padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

std::string FixedPointText(double value, int width, int decimals) {
  if (!std::isfinite(value))
    return padded(std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf", width);
  char buffer[400];  // room for the largest double in fixed notation
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return padded(std::string(buffer, result.ptr), width);
}

std::string IntegerText(std::int64_t value, int width) {
  return padded(std::to_string(value), width);
}

}  // namespace tintra
