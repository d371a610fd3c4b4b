// Text to and from the monitor: its 8-bit characters, and printf-style log texts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tintra {

// The characters from `offset` to the end of `bytes` or the first NUL, read in the system code
// page as every device text is, as UTF-8.
std::string MonitorText(const Bytes& bytes, std::size_t offset);
// The low byte of each of the first `count` characters of UTF-8 `text` (a byte that is not valid
// UTF-8 counts as a character of its own).
Bytes CharacterLowBytes(std::string_view text, std::size_t count);
// The first `count` characters of UTF-8 `text` when every one of them is a character the monitor
// stores (Latin-1); empty when one is not, or when the text is not valid UTF-8.
std::optional<std::string> MonitorCharacters(std::string_view text, std::size_t count);

template <typename... Values>
std::string FormatMonitorText(std::string_view format, Values... values) {
  const std::string pattern(format);
  const int size = std::snprintf(nullptr, 0, pattern.c_str(), values...);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, pattern.c_str(), values...);
  return text;
}

}  // namespace tintra
