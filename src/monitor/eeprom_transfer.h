// Copying a monitor's EEPROM colour data: the image, and reading and writing it byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "monitor/monitor_link.h"
#include "monitor/monitor_protocol.h"

namespace tintra {

struct EepromImage {
  std::array<std::uint8_t, monitor::kEepromRanges[0].size()> first{};   // 0x0020…0x0234
  std::array<std::uint8_t, monitor::kEepromRanges[1].size()> second{};  // 0x0248…0x03FF
  std::array<std::uint8_t, monitor::kEepromRanges[2].size()> third{};   // 0x1800…0x19FF
  // The model of the monitor the image came from (EEPROM 0x0026…0x002E), space padded.
  std::string sourceModel = std::string(monitor::kModelTextLength, ' ');

  bool operator==(const EepromImage&) const = default;
};

// Called with the bytes done so far and the whole count (1485); first with 0 to set the range.
using EepromProgress = std::function<void(std::size_t done, std::size_t total)>;

// Reads the three ranges into `image`, polling every 2 ms for each byte's reply. A byte whose
// reply does not come within 1 s, a reply that is not one, or a failed read ends the transfer
// with a "SYS:" line naming the address; `image` is then left as it was. True when complete.
bool ReadEepromImage(MonitorLink& monitor, EepromImage& image, const EepromProgress& progress);

// Writes the three ranges from `image`, one byte every 20 ms; nothing is read back. Stops with a
// "SYS:" line naming the address when the port fails a write. True when every byte was written.
bool WriteEepromImage(MonitorLink& monitor, const EepromImage& image,
                      const EepromProgress& progress);

}  // namespace tintra
