// Frame templates of the short monitor frames and the table of monitor commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "monitor/monitor_protocol.h"
#include "platform/serial_port.h"

namespace tintra {

// A list of template entries ending with kTemplateEnd (see monitor_protocol.h).
struct PacketTemplate {
  std::array<std::uint32_t, monitor::kTemplateCapacity> entries{};
};

// Template `number`; none for numbers without a template (6, 8 and out of range).
const PacketTemplate* PacketTemplateOf(int number);

// The bytes of a short frame: each entry below 0x100 as itself, the address, the code or a byte
// of `value` for the placeholders, up to the end marker.
Bytes EncodeFrame(const PacketTemplate& frameTemplate, std::uint8_t code, std::uint32_t value);

// Which bytes of the parameter value a command's log text shows.
enum class LogArguments {
  NotLogged,         // queries and Poll
  None,              // the text has no placeholder
  Byte0,             // byte 0
  Bytes012,          // bytes 0, 1, 2
  Bytes0123,         // bytes 0, 1, 2, 3
  Masked14,          // the value with bits 14 and 15 cleared
  Masked14AndByte2,  // that, and byte 2
};

struct MonitorCommandEntry {
  MonitorCommand command;
  std::optional<int> templateNumber;  // none: dedicated frame, or nothing is sent
  std::uint8_t code;
  std::string_view logText;
  LogArguments arguments;
};

// The table entry of `command`; none for an unassigned number.
std::optional<MonitorCommandEntry> LookupMonitorCommand(MonitorCommand command);

// The log line of `entry` for `value`; empty for commands that are not logged.
std::string MonitorLogText(const MonitorCommandEntry& entry, std::uint32_t value);

}  // namespace tintra
