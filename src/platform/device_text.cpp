// Text that arrives from a device: its 8-bit characters read in the system code page, text made
// safe to show on a terminal or in the log, and the fields a device sends made fit for display.
#include "platform/device_text.h"

#include <algorithm>

namespace tintra {
namespace {

constexpr char kReplacement = '?';

bool isControl(std::uint32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// The code point of the UTF-8 sequence at the start of `text` and its length; a length of 0 when
// no valid sequence starts there (stray, overlong, surrogate or cut-off).
struct Decoded {
  std::uint32_t codePoint = 0;
  std::size_t length = 0;
};

Decoded decodeUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
  return {codePoint, length};
}

}  // namespace

std::string CodePageText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0) break;
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

std::string PrintableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Decoded decoded = decodeUtf8(text);
    if (decoded.length == 0 || isControl(decoded.codePoint)) {
      shown.push_back(kReplacement);
      text.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
      continue;
    }
    shown.append(text.substr(0, decoded.length));
    text.remove_prefix(decoded.length);
  }
  return shown;
}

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
