// Texts a meter sends (model, serial number, matrix names) made fit for display.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tintra {

// Removes blanks, tabs, carriage returns and line feeds from both ends.
std::string TrimBlanks(std::string_view text);
// The `length` bytes at `offset`, ended by a NUL if one comes first, read in the system code page
// and trimmed of blanks; control characters left inside become '?'.
std::string DeviceText(const Bytes& bytes, std::size_t offset, std::size_t length);

}  // namespace tintra
