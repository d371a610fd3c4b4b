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

struct Character {
  std::uint32_t codePoint;
  std::size_t length;  // bytes of UTF-8
};

// The character that starts at `i`; empty when no valid UTF-8 sequence starts there.
std::optional<Character> characterAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  const std::size_t length = sequenceLength(lead);
  if (length == 0 || i + length > text.size()) return std::nullopt;
  std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return Character{codePoint, length};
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
    if (const auto character = characterAt(text, i)) {
      bytes.push_back(static_cast<std::uint8_t>(character->codePoint & 0xFF));
      i += character->length;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(text[i]));
      ++i;
    }
  }
  return bytes;
}

std::optional<std::string> MonitorCharacters(std::string_view text, std::size_t count) {
  constexpr std::uint32_t kLastLatin1 = 0xFF;
  std::size_t i = 0;
  for (std::size_t taken = 0; i < text.size() && taken < count; ++taken) {
    const auto character = characterAt(text, i);
    if (!character || character->codePoint > kLastLatin1) return std::nullopt;
    i += character->length;
  }
  return std::string(text.substr(0, i));
}

}  // namespace tintra
