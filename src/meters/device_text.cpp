// Texts a meter sends (model, serial number, matrix names) made fit for display.
#include "meters/device_text.h"

#include <algorithm>

namespace tintra {

std::string TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string DeviceText(const Bytes& bytes, std::size_t offset, std::size_t length) {
  std::string text;
  const std::size_t end = std::min(bytes.size(), offset + length);
  for (std::size_t i = offset; i < end && bytes[i] != 0; ++i) {
    const auto byte = bytes[i];
    const bool keep = (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\r' || byte == '\n';
    text.push_back(keep ? static_cast<char>(byte) : '?');
  }
  return text;
}

}  // namespace tintra
