// Strict parsing of numbers given on the command line.
#include "cli/number_arguments.h"

#include <charconv>
#include <cmath>

namespace tintra::cli {
namespace {

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  // from_chars takes no leading '+', which people do type.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseFiniteNumber(std::string_view text) {
  const std::optional<double> value = parseNumber<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  return parseNumber<std::int32_t>(text);
}

std::optional<std::int64_t> ParseWholeNumberIn(std::string_view text, std::int64_t lowest,
                                               std::int64_t highest) {
  const std::optional<std::int64_t> value = parseNumber<std::int64_t>(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

}  // namespace tintra::cli
