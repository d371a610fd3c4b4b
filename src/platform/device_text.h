// Text that arrives from a device: its 8-bit characters read in the system code page, and text
// made safe to show on a terminal or in the log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tintra {

// The 8-bit characters of `bytes` up to the first NUL, read in the system code page (Latin-1,
// which maps byte n to U+00n), as UTF-8.
std::string CodePageText(std::span<const std::uint8_t> bytes);

// `text` (UTF-8) with every control character (U+0000-U+001F, U+007F-U+009F) and every byte that
// is not part of valid UTF-8 replaced by '?', so a device cannot move a terminal's cursor, ring
// its bell or start a line of its own in the log. Printable characters are kept.
std::string PrintableText(std::string_view text);

}  // namespace tintra
