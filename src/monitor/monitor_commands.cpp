#include "monitor/monitor_commands.h"

#include <array>

#include "monitor/monitor_frames.h"
#include "monitor/monitor_text.h"
#include "monitor/packet_template.h"

namespace tintra {

using namespace monitor;

namespace {

constexpr double kFullCode = 255.0;
constexpr double kFullGammaLevel = 1023.0;
constexpr std::uint32_t kGammaLevelMask = 0x3FF;

// What the monitor shows after `command`, as far as the command decides it.
void notePatch(ShownPatch& shown, MonitorCommand command, std::uint32_t value) {
  switch (command) {
    case MonitorCommand::DrawPattern:
      shown = std::array<double, 3>{(value & 0xFF) / kFullCode * 100.0,
                                    (value >> 8 & 0xFF) / kFullCode * 100.0,
                                    (value >> 16 & 0xFF) / kFullCode * 100.0};
      break;
    case MonitorCommand::DrawGammaPattern: {
      const double grey = (value & kGammaLevelMask) / kFullGammaLevel * 100.0;
      shown = std::array<double, 3>{grey, grey, grey};
      break;
    }
    case MonitorCommand::DrawCustomPattern:
    case MonitorCommand::PlayMonitor:
      shown.reset();
      break;
    default:
      break;
  }
}

}  // namespace

bool SendMonitorCommand(MonitorLink& monitor, int category, MonitorCommand command,
                        std::uint32_t value, Millis delayMs) {
  const auto entry = LookupMonitorCommand(command);
  if (!entry) return false;
  if (!entry->templateNumber) {
    if (command != MonitorCommand::ChangeMonitorSerialMode) return false;
  } else {
    const PacketTemplate* frameTemplate = PacketTemplateOf(*entry->templateNumber);
    Write(monitor.link, EncodeFrame(*frameTemplate, entry->code, value));
    if (monitor.shown) notePatch(*monitor.shown, command, value);
  }
  if (entry->arguments != LogArguments::NotLogged)
    monitor.log.LogLine(category, MonitorLogText(*entry, value));
  monitor.loop.sleep(delayMs);
  return true;
}

bool QueryMonitor(MonitorLink& monitor, MonitorCommand query) {
  const auto entry = LookupMonitorCommand(query);
  if (!entry || entry->arguments != LogArguments::NotLogged || !entry->templateNumber) return false;
  Write(monitor.link, EncodeFrame(*PacketTemplateOf(*entry->templateNumber), entry->code, 0));
  return true;
}

Bytes ReadMonitorReply(MonitorLink& monitor) {
  std::array<std::uint8_t, SerialLink::kReadChunk> buffer{};
  std::size_t count = 0;
  if (!Read(monitor.link, buffer.data(), count)) return {};
  return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
}

void PurgeMonitorLink(MonitorLink& monitor) {
  Purge(monitor.link);
}

void SetMonitorCalibrationId(MonitorLink& monitor, std::string_view id) {
  Write(monitor.link, EncodeCalibrationIdFrame(id));
}

bool SendGammaChunk(MonitorLink& monitor, int category,
                    std::span<const std::uint16_t, kGammaTableEntries> table, int offset) {
  if (offset < 0 || offset > kGammaTableEntries - kGammaChunkEntries) {
    monitor.log.LogLine(kLogSystem, FormatMonitorText(kGammaChunkRangeText, offset));
    return false;
  }
  const auto chunk = table.subspan(static_cast<std::size_t>(offset)).first<kGammaChunkEntries>();
  Write(monitor.link, EncodeGammaToLvFrame(static_cast<std::uint8_t>(offset), chunk));
  monitor.log.LogLine(
      category, FormatMonitorText(kGammaToLvText, offset, chunk[0], chunk[1], chunk[2], chunk[3]));
  return true;
}

void SendRgbOffsetZero(MonitorLink& monitor, int category) {
  Write(monitor.link, EncodeRgbOffsetFrame(0, 0, 0));
  monitor.log.LogLine(category, FormatMonitorText(kRgbOffsetText, 0, 0, 0));
  monitor.loop.sleep(kRgbOffsetSleepMs);
}

}  // namespace tintra
