// The monitor frames that do not come from a template: ID, gamma table chunk, offsets, EEPROM.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/serial_port.h"

namespace tintra {

// 0xFD 0x88 0xFF 0xFE 0x06 and nine bytes: the low byte of each of the first nine characters of
// `id` (UTF-8 text), padded with 0x00.
Bytes EncodeCalibrationIdFrame(std::string_view id);
// 0xFD 0x88 0xFF 0xFE 0x0D, the start index and four 16-bit little-endian table entries.
Bytes EncodeGammaToLvFrame(std::uint8_t startIndex, std::span<const std::uint16_t, 4> entries);
// 0xFA 0x88 0xFF 0xFE 0x20 and three 16-bit little-endian offsets (red, green, blue).
Bytes EncodeRgbOffsetFrame(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
// 0xF7 0x1B 0xFF 0xA0 0x00 0x21, address high byte, low byte.
Bytes EncodeEepromReadFrame(std::uint16_t address);
// 0xF8 0x1A 0xFF 0xA0 0x00 0x03, address high byte, low byte, data byte.
Bytes EncodeEepromWriteFrame(std::uint16_t address, std::uint8_t data);

}  // namespace tintra
