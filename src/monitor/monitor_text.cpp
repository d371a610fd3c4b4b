#include "monitor/monitor_text.h"

#include "platform/device_text.h"

namespace tintra {
namespace {

// Length of the UTF-8 sequence that starts with `lead` and its payload bits; 0 when `lead`
// cannot start one.
std::size_t sequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string MonitorText(const Bytes& bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  return CodePageText(std::span<const std::uint8_t>(bytes).subspan(offset));
}

Bytes CharacterLowBytes(std::string_view text, std::size_t count) {
  Bytes bytes;
  std::size_t i = 0;
  while (i < text.size() && bytes.size() < count) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = sequenceLength(lead);
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<std::uint8_t>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      bytes.push_back(lead);
      ++i;
      continue;
    }
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    bytes.push_back(static_cast<std::uint8_t>(codePoint & 0xFF));
    i += length;
  }
  return bytes;
}

}  // namespace tintra
