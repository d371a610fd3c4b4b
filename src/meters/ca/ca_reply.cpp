// Validation and decoding of a CA meter's measurement reply.
#include "meters/ca/ca_reply.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tintra {
namespace {

constexpr double kFineScale = 10000.0;   // x, y sent with four decimals
constexpr double kCoarseScale = 1000.0;  // x, y sent with three decimals
constexpr double kFineScaleThreshold = 1000.0;

// A cursor over the reply that reads the pattern the way scanf would: numbers may be preceded by
// white space and a '+' sign; literal characters must match exactly.
class ReplyReader {
 public:
  explicit ReplyReader(std::string_view text) : rest_(text) {}

  bool literal(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  template <class Number>
  std::optional<Number> number() {
    skipWhiteSpace();
    if (rest_.starts_with('+')) rest_.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc()) return std::nullopt;
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return value;
  }

  void skipWhiteSpace() {
    while (!rest_.empty() && std::string_view(" \t\r\n\v\f").find(rest_.front()) != rest_.npos)
      rest_.remove_prefix(1);
  }

 private:
  std::string_view rest_;
};

bool looksLikeMeasurement(std::string_view text) {
  return text.size() >= 5 && text[0] == 'O' && text[1] == 'K' && text[4] == ',';
}

}  // namespace

std::optional<CaReading> ParseCaReply(std::span<const std::uint8_t> reply) {
  // The meter sends one text line; a NUL ends it as it would end the text for the parser.
  std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  text = text.substr(0, text.find('\0'));
  if (!looksLikeMeasurement(text)) return std::nullopt;

  ReplyReader reader(text);
  if (!reader.literal("OK0") || !reader.number<int>() || !reader.literal(",P1"))
    return std::nullopt;
  reader.skipWhiteSpace();
  const auto x = reader.number<double>();
  if (!x || !reader.literal(";")) return std::nullopt;
  const auto y = reader.number<double>();
  if (!y || !reader.literal(";")) return std::nullopt;
  const auto lv = reader.number<double>();
  if (!lv || !std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*lv)) return std::nullopt;

  const double scale =
      (*x > kFineScaleThreshold || *y > kFineScaleThreshold) ? kFineScale : kCoarseScale;
  return CaReading{*x / scale, *y / scale, *lv};
}

}  // namespace tintra
