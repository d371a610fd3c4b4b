#include "monitor/eeprom_transfer.h"

#include <algorithm>
#include <optional>
#include <span>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_frames.h"
#include "monitor/monitor_reply.h"
#include "monitor/monitor_text.h"

namespace tintra {

using namespace monitor;

namespace {

// The longest the input is drained before a range: a monitor that keeps talking must not hold
// the transfer up; what it sends afterwards fails the byte replies instead.
constexpr int kMaxDrainReads = 1000;

std::array<std::span<std::uint8_t>, 3> rangesOf(EepromImage& image) {
  return {image.first, image.second, image.third};
}

std::array<std::span<const std::uint8_t>, 3> rangesOf(const EepromImage& image) {
  return {image.first, image.second, image.third};
}

void drainInput(MonitorLink& monitor) {
  for (int reads = 0; reads < kMaxDrainReads; ++reads) {
    monitor.loop.sleep(kEepromDrainMs);
    if (ReadMonitorReply(monitor).empty()) return;
  }
}

void logStop(MonitorLink& monitor, std::string_view text, std::uint16_t address) {
  monitor.log.LogLine(kLogSystem, FormatMonitorText(text, static_cast<unsigned>(address)));
}

// The data byte at `address`, or none (logged) when the monitor does not answer properly.
// Waits for the whole two-byte reply: bytes cross the line one at a time, and the first one
// alone carries no data.
std::optional<std::uint8_t> readByte(MonitorLink& monitor, std::uint16_t address) {
  Write(monitor.link, EncodeEepromReadFrame(address));
  const Millis start = monitor.loop.now();
  Bytes reply;
  while (monitor.loop.now() - start < kEepromReplyTimeoutMs) {
    monitor.loop.sleep(kEepromPollMs);
    std::array<std::uint8_t, SerialLink::kReadChunk> buffer{};
    std::size_t count = 0;
    if (!Read(monitor.link, buffer.data(), count)) {
      logStop(monitor, kEepromPortFailedText, address);
      return std::nullopt;
    }
    reply.insert(reply.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    if (reply.empty()) continue;
    if (!IsMonitorReply(reply)) {
      logStop(monitor, kEepromBadReplyText, address);
      return std::nullopt;
    }
    if (const auto data = DecodeEepromByteReply(reply)) return data;
  }
  logStop(monitor, kEepromNoReplyText, address);
  return std::nullopt;
}

}  // namespace

bool ReadEepromImage(MonitorLink& monitor, EepromImage& image, const EepromProgress& progress) {
  if (progress) progress(0, kEepromImageBytes);
  EepromImage read;  // filled aside, so a stopped transfer leaves `image` untouched
  std::size_t done = 0;
  const auto targets = rangesOf(read);
  for (std::size_t range = 0; range < targets.size(); ++range) {
    drainInput(monitor);
    const auto first = kEepromRanges[range].first;
    for (std::size_t i = 0; i < targets[range].size(); ++i) {
      const auto data = readByte(monitor, static_cast<std::uint16_t>(first + i));
      if (!data) return false;
      targets[range][i] = *data;
      if (progress) progress(++done, kEepromImageBytes);
    }
    if (range == 0) {
      std::copy_n(read.first.begin() + kModelTextIndex, kModelTextCharacters,
                  read.sourceModel.begin());
    }
  }
  image = read;
  return true;
}

bool WriteEepromImage(MonitorLink& monitor, const EepromImage& image,
                      const EepromProgress& progress) {
  if (progress) progress(0, kEepromImageBytes);
  std::size_t done = 0;
  const auto sources = rangesOf(image);
  for (std::size_t range = 0; range < sources.size(); ++range) {
    for (std::size_t i = 0; i < sources[range].size(); ++i) {
      const auto address = static_cast<std::uint16_t>(kEepromRanges[range].first + i);
      if (!Write(monitor.link, EncodeEepromWriteFrame(address, sources[range][i]))) {
        logStop(monitor, kEepromWriteFailedText, address);
        return false;
      }
      monitor.loop.sleep(kEepromWritePaceMs);
      if (progress) progress(++done, kEepromImageBytes);
    }
  }
  return true;
}

}  // namespace tintra
