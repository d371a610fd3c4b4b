// The monitor's own reading of the frames it receives: classes, codes, parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/serial_port.h"

namespace tintra::sim {

enum class FrameClass : std::uint8_t {
  Command = 0x88,
  Query = 0x89,
  PlayPause = 0xEE,
  Poll = 0x9B,
  EepromRead = 0x1B,
  EepromWrite = 0x1A,
};

struct MonitorFrame {
  FrameClass frameClass = FrameClass::Poll;
  std::uint8_t code = 0;      // command or query code; 0/1 play/pause for FrameClass::PlayPause
  Bytes parameters;           // the bytes after the code of a command
  std::uint16_t address = 0;  // EEPROM frames
  std::uint8_t data = 0;      // EEPROM write
  bool operator==(const MonitorFrame&) const = default;
};

// Decodes one whole frame (length byte included); none when its layout is not one the monitor
// knows (wrong length, address, class, or parameter count for the code).
std::optional<MonitorFrame> DecodeMonitorFrame(std::span<const std::uint8_t> frame);

}  // namespace tintra::sim
