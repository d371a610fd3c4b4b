#include "sim/monitor/monitor_frame.h"

#include <array>

#include "sim/monitor/monitor_device_codes.h"

namespace tintra::sim {
namespace {

constexpr std::uint8_t kAddress = 0xFF;
constexpr std::uint8_t kTarget = 0xFE;
constexpr std::uint8_t kEepromDevice = 0xA0;
constexpr std::uint8_t kEepromPage = 0x00;
constexpr std::uint8_t kEepromRead = 0x21;
constexpr std::uint8_t kEepromWrite = 0x03;

struct CodeLayout {
  DeviceCode code;
  int parameters;  // bytes after the code in a command; -1: not a command
  bool query;
};

using enum DeviceCode;
constexpr std::array<CodeLayout, 27> kLayouts{{
    {DrawPattern, 3, false},
    {ColorTemperature, 2, true},
    {NativeGains, 3, false},
    {WhiteGains, 3, true},
    {SaveEeprom, 1, false},
    {TargetMarker, 1, false},
    {CalibrationId, 9, true},
    {Version, -1, true},
    {CustomPattern, 1, false},
    {Backlight, 1, true},
    {Gamma, 1, true},
    {DefaultPanelGamma, 3, false},
    {CscGamma, 1, false},
    {GammaToLv, 9, false},
    {InputSource, 1, true},
    {AutoColorCalibration, 1, false},
    {Status, -1, true},
    {CalibrationExecution, 1, false},
    {PatternStatus, -1, true},
    {GammaPattern, 2, false},
    {ColorSpaceWhite, 4, false},
    {ColorSpaceInputLuminance, -1, true},
    {ColorSpaceOffset, -1, true},
    {ColorSpaceOutputLuminance, -1, true},
    {RgbOffset, 6, false},
    {ColorSpace, 1, false},
    {NativeColorSpace, 1, false},
}};

const CodeLayout* layoutOf(std::uint8_t code) {
  for (const auto& layout : kLayouts)
    if (static_cast<std::uint8_t>(layout.code) == code) return &layout;
  return nullptr;
}

bool addressed(std::span<const std::uint8_t> frame) {
  return frame[2] == kAddress && frame[3] == kTarget;
}

std::optional<MonitorFrame> decodeCommand(std::span<const std::uint8_t> frame) {
  if (frame.size() < 5 || !addressed(frame)) return std::nullopt;
  const CodeLayout* layout = layoutOf(frame[4]);
  if (!layout || layout->parameters != static_cast<int>(frame.size()) - 5) return std::nullopt;
  return MonitorFrame{FrameClass::Command, frame[4], Bytes(frame.begin() + 5, frame.end())};
}

std::optional<MonitorFrame> decodeQuery(std::span<const std::uint8_t> frame) {
  if (frame.size() != 5 || !addressed(frame)) return std::nullopt;
  const CodeLayout* layout = layoutOf(frame[4]);
  if (!layout || !layout->query) return std::nullopt;
  return MonitorFrame{FrameClass::Query, frame[4], {}};
}

std::optional<MonitorFrame> decodeEeprom(std::span<const std::uint8_t> frame, bool write) {
  const std::size_t length = write ? 9 : 8;
  if (frame.size() != length || frame[2] != kAddress || frame[3] != kEepromDevice ||
      frame[4] != kEepromPage || frame[5] != (write ? kEepromWrite : kEepromRead))
    return std::nullopt;
  MonitorFrame decoded{write ? FrameClass::EepromWrite : FrameClass::EepromRead, 0, {}};
  decoded.address = static_cast<std::uint16_t>(frame[6] << 8 | frame[7]);
  if (write) decoded.data = frame[8];
  return decoded;
}

}  // namespace

std::optional<MonitorFrame> DecodeMonitorFrame(std::span<const std::uint8_t> frame) {
  if (frame.size() < 2 || (frame[0] & 0xF0) != 0xF0 ||
      static_cast<std::size_t>(frame[0] & 0x0F) + 1 != frame.size())
    return std::nullopt;
  switch (static_cast<FrameClass>(frame[1])) {
    case FrameClass::Command:
      return decodeCommand(frame);
    case FrameClass::Query:
      return decodeQuery(frame);
    case FrameClass::PlayPause:
      if (frame.size() != 4 || frame[2] != kAddress || frame[3] > 1) return std::nullopt;
      return MonitorFrame{FrameClass::PlayPause, frame[3], {}};
    case FrameClass::Poll:
      if (frame.size() != 2) return std::nullopt;
      return MonitorFrame{FrameClass::Poll, 0, {}};
    case FrameClass::EepromRead:
      return decodeEeprom(frame, false);
    case FrameClass::EepromWrite:
      return decodeEeprom(frame, true);
  }
  return std::nullopt;
}

}  // namespace tintra::sim
