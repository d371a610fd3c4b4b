// Sending monitor commands and queries on the monitor link, with their log lines and sleeps.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "monitor/monitor_link.h"
#include "monitor/monitor_protocol.h"

namespace tintra {

// The value of a DrawPattern or RgbGain command: red in the low byte, then green, then blue.
inline constexpr std::uint32_t PackRgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue) << 16;
}

// Sends `command`'s frame for `value`, logs its text under `category` (the running operation
// code) unless it is a query or Poll, then sleeps `delayMs`. ChangeMonitorSerialMode only logs.
// False, with nothing sent, logged or slept, for a number without a template frame.
bool SendMonitorCommand(MonitorLink& monitor, int category, MonitorCommand command,
                        std::uint32_t value, Millis delayMs);

// Sends a query's frame without logging or waiting; the caller waits and reads the reply.
// False for a command that is not a query or Poll.
bool QueryMonitor(MonitorLink& monitor, MonitorCommand query);

// One read of at most 100 bytes of what has arrived; a failed read sets the link's error flag
// and gives no bytes.
Bytes ReadMonitorReply(MonitorLink& monitor);

// Clears both directions of the monitor link.
void PurgeMonitorLink(MonitorLink& monitor);

// The calibration-ID frame; its caller logs and sleeps.
void SetMonitorCalibrationId(MonitorLink& monitor, std::string_view id);

// Entries offset…offset+3 of `table` (one colour space's gamma table) in one GammaToLv frame,
// logged under `category`; no sleep. An offset that would read past the table is refused with a
// "SYS:" line, nothing sent.
bool SendGammaChunk(MonitorLink& monitor, int category,
                    std::span<const std::uint16_t, monitor::kGammaTableEntries> table, int offset);

// RgbOffset with three zero offsets, logged under `category`, then 1000 ms of sleep.
void SendRgbOffsetZero(MonitorLink& monitor, int category);

}  // namespace tintra
