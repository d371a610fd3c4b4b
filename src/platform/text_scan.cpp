/*
 * Reads a leading integer or floating-point number the way a C scan does: leading whitespace is
 * skipped and anything after the number is ignored. An empty optional means no number starts
 * there.
 */
#include "platform/text_scan.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace tintra {
namespace {

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::optional<int> ScanInt(std::string_view text) {
  text = skipBlanks(text);
  // std::from_chars rejects a leading '+', so it is dropped here; a '-' stays for from_chars to
  // read.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument || end == text.data()) return std::nullopt;
  // Out-of-range input saturates rather than wrapping.
  if (error == std::errc::result_out_of_range || value > std::numeric_limits<int>::max())
    return text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  // Parsing into long long first lets a value between the int and long long limits be clamped
  // instead of rejected, so "-3000000000" gives INT_MIN.
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::optional<double> ScanDouble(std::string_view text) {
  // strtod needs a NUL-terminated string, which a string_view does not promise, hence the copy; "
  // 2.5kg" yields 2.5.
  const std::string copy(skipBlanks(text));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  return value;
}

}  // namespace tintra
