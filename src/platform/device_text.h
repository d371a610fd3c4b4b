// Text that arrives from a device: its 8-bit characters read in the system code page, text made
// safe to show on a terminal or in the log, and the fields a device sends (model, serial number,
// matrix names) made fit for display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tintra {

// The 8-bit characters of `bytes` up to the first NUL, read in the system code page (Latin-1,
// which maps byte n to U+00n), as UTF-8.
std::string CodePageText(std::span<const std::uint8_t> bytes);

// `text` (UTF-8) with every control character (U+0000-U+001F, U+007F-U+009F) and every byte that
// is not part of valid UTF-8 replaced by '?', so a device cannot move a terminal's cursor, ring
// its bell or start a line of its own in the log. Printable characters are kept.
std::string PrintableText(std::string_view text);

// Removes blanks, tabs, carriage returns and line feeds from both ends.
std::string TrimBlanks(std::string_view text);
// The `length` bytes at `offset`, ended by a NUL if one comes first, read in the system code page
// and trimmed of blanks; control characters left inside become '?'.
std::string DeviceText(const Bytes& bytes, std::size_t offset, std::size_t length);

}  // namespace tintra
