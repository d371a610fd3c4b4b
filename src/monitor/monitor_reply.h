// The reply rules of the monitor: what a reply is and where each query's data sit in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/serial_port.h"

namespace tintra {

struct GainTriple {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const GainTriple&) const = default;
};

// At least one byte, and byte 0 in 0xF0…0xFF.
bool IsMonitorReply(const Bytes& bytes);

// Each decoder takes the bytes of one 100-byte read and returns none when they are not a reply
// or end before the data the query needs (a reply cut short keeps the caller's previous value).

// The version text: from byte 2, or from byte 3 when byte 0 is 0xFF; up to the end or a NUL;
// control characters in it replaced for display.
std::optional<std::string> DecodeVersionReply(const Bytes& bytes);
// The calibration ID: at most nine characters from byte 2.
std::optional<std::string> DecodeCalibrationIdReply(const Bytes& bytes);
// Byte 2 as a signed 8-bit backlight level.
std::optional<int> DecodeBacklightReply(const Bytes& bytes);
// Bytes 2, 3, 4: red, green and blue gain.
std::optional<GainTriple> DecodeRgbGainReply(const Bytes& bytes);
// Byte 2 of the input-source, monitor-status and pattern-status replies.
std::optional<std::uint8_t> DecodeStatusReply(const Bytes& bytes);
// Byte 1 of the reply to an EEPROM byte read.
std::optional<std::uint8_t> DecodeEepromByteReply(const Bytes& bytes);

}  // namespace tintra
