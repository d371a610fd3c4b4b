#include "monitor/monitor_readback.h"

#include <cstdio>
#include <span>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_protocol.h"

namespace tintra {
namespace {

Bytes replyTo(MonitorLink& monitor, MonitorCommand query) {
  PurgeMonitorLink(monitor);
  QueryMonitor(monitor, query);
  monitor.loop.sleep(kReadBackReplyWait);
  return ReadMonitorReply(monitor);
}

std::string gainsText(const GainTriple& g) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", g.red, g.green, g.blue);
  return text;
}

}  // namespace

std::optional<GainTriple> ReadBackRgbGains(MonitorLink& monitor) {
  return DecodeRgbGainReply(replyTo(monitor, MonitorCommand::GetRgbGain));
}

std::optional<std::string> ReadBackCalibrationId(MonitorLink& monitor) {
  return DecodeCalibrationIdReply(replyTo(monitor, MonitorCommand::GetMonitorCalibrationId));
}

std::optional<std::string> GainsMismatch(std::string_view what, const GainTriple& written,
                                         const std::optional<GainTriple>& read) {
  const std::string head = "Read-back of the white gains of " + std::string(what) + ": ";
  if (!read) return head + "the monitor does not answer.";
  if (*read == written) return std::nullopt;
  return head + "the monitor holds " + gainsText(*read) + ", not " + gainsText(written) + ".";
}

std::optional<std::string> CalibrationIdMismatch(const std::string& written,
                                                 const std::optional<std::string>& read) {
  const std::string head = "Read-back of the calibration ID: ";
  if (!read) return head + "the monitor does not answer.";
  if (*read == written) return std::nullopt;
  return head + "the monitor holds \"" + *read + "\", not \"" + written + "\".";
}

std::optional<std::string> EepromMismatch(const EepromImage& written, const EepromImage& read) {
  const std::span<const std::uint8_t> wrote[] = {written.first, written.second, written.third};
  const std::span<const std::uint8_t> got[] = {read.first, read.second, read.third};
  std::optional<std::string> first;
  int differing = 0;
  for (std::size_t range = 0; range < 3; ++range) {
    for (std::size_t i = 0; i < wrote[range].size(); ++i) {
      if (wrote[range][i] == got[range][i]) continue;
      if (!first) {
        char text[96];
        std::snprintf(text, sizeof text, "Read-back of the EEPROM: 0x%04X holds 0x%02X, not 0x%02X",
                      static_cast<unsigned>(monitor::kEepromRanges[range].first + i),
                      static_cast<unsigned>(got[range][i]), static_cast<unsigned>(wrote[range][i]));
        first = text;
      }
      ++differing;
    }
  }
  if (!first) return std::nullopt;
  return *first + " (" + std::to_string(differing) +
         (differing == 1 ? " byte differs)." : " bytes differ).");
}

}  // namespace tintra
