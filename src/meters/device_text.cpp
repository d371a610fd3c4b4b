// Texts a meter sends (model, serial number, matrix names) made fit for display.
#include "meters/device_text.h"

#include <algorithm>
#include <span>

#include "platform/device_text.h"

namespace tintra {

std::string TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string DeviceText(const Bytes& bytes, std::size_t offset, std::size_t length) {
  const std::size_t begin = std::min(bytes.size(), offset);
  const std::size_t end = std::min(bytes.size(), offset + length);
  const std::span<const std::uint8_t> slice(bytes.data() + begin, end - begin);
  return PrintableText(TrimBlanks(CodePageText(slice)));
}

}  // namespace tintra
