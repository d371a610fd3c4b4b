#include "monitor/monitor_reply.h"

#include "monitor/monitor_protocol.h"
#include "monitor/monitor_text.h"
#include "platform/device_text.h"

namespace tintra {

using namespace monitor;

bool IsMonitorReply(const Bytes& bytes) {
  return !bytes.empty() && (bytes[0] & kFrameMarkerMask) == kFrameMarkerMask;
}

namespace {

// Whether `bytes` are a reply that holds at least `count` bytes.
bool replyWith(const Bytes& bytes, std::size_t count) {
  return IsMonitorReply(bytes) && bytes.size() >= count;
}

}  // namespace

std::optional<std::string> DecodeVersionReply(const Bytes& bytes) {
  if (!IsMonitorReply(bytes)) return std::nullopt;
  const std::size_t offset =
      bytes[0] == kLongVersionMarker ? kLongVersionDataOffset : kReplyDataOffset;
  if (bytes.size() <= offset) return std::nullopt;
  // Only ever shown and logged: a control character in it must not reach a terminal.
  return PrintableText(MonitorText(bytes, offset));
}

std::optional<std::string> DecodeCalibrationIdReply(const Bytes& bytes) {
  if (!replyWith(bytes, kReplyDataOffset + 1)) return std::nullopt;
  const auto end = std::min(bytes.size(), kReplyDataOffset + kCalibrationIdLength);
  return MonitorText(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end)),
                     kReplyDataOffset);
}

std::optional<int> DecodeBacklightReply(const Bytes& bytes) {
  if (!replyWith(bytes, kReplyDataOffset + 1)) return std::nullopt;
  return static_cast<int>(static_cast<std::int8_t>(bytes[kReplyDataOffset]));
}

std::optional<GainTriple> DecodeRgbGainReply(const Bytes& bytes) {
  if (!replyWith(bytes, kReplyDataOffset + 3)) return std::nullopt;
  return GainTriple{bytes[kReplyDataOffset], bytes[kReplyDataOffset + 1],
                    bytes[kReplyDataOffset + 2]};
}

std::optional<std::uint8_t> DecodeStatusReply(const Bytes& bytes) {
  if (!replyWith(bytes, kReplyDataOffset + 1)) return std::nullopt;
  return bytes[kReplyDataOffset];
}

std::optional<std::uint8_t> DecodeEepromByteReply(const Bytes& bytes) {
  if (!replyWith(bytes, kEepromReplyDataOffset + 1)) return std::nullopt;
  return bytes[kEepromReplyDataOffset];
}

}  // namespace tintra
