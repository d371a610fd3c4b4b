// Reading back what was written into the monitor, so that a write that did not take is found:
// the white gains of the row it shows, its calibration ID, its EEPROM image.
#pragma once

#include <optional>
#include <string>

#include "monitor/eeprom_transfer.h"
#include "monitor/monitor_link.h"
#include "monitor/monitor_reply.h"

namespace tintra {

// Waited for each reply of a read-back, ms.
inline constexpr Millis kReadBackReplyWait = 200;

// The gains of the colour space and white row the monitor shows; none when it does not answer.
std::optional<GainTriple> ReadBackRgbGains(MonitorLink& monitor);
// The calibration ID the monitor holds; none when it does not answer.
std::optional<std::string> ReadBackCalibrationId(MonitorLink& monitor);

// Why the gains read back from `what` (e.g. "Native 6500K") are not `written`; nothing when
// they are.
std::optional<std::string> GainsMismatch(std::string_view what, const GainTriple& written,
                                         const std::optional<GainTriple>& read);
std::optional<std::string> CalibrationIdMismatch(const std::string& written,
                                                 const std::optional<std::string>& read);
// The first address of the three ranges whose byte differs, and how many differ.
std::optional<std::string> EepromMismatch(const EepromImage& written, const EepromImage& read);

}  // namespace tintra
