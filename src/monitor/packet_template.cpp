#include "monitor/packet_template.h"

#include "monitor/monitor_text.h"

namespace tintra {
namespace {

using namespace monitor;
using enum MonitorCommand;

constexpr PacketTemplate makeTemplate(std::initializer_list<std::uint32_t> entries) {
  PacketTemplate result;
  std::size_t i = 0;
  for (const auto entry : entries) result.entries[i++] = entry;
  result.entries[i] = kTemplateEnd;
  return result;
}

constexpr std::uint32_t kA = kTemplateAddress, kC = kTemplateCode, kB0 = kTemplateByte0,
                        kB1 = kTemplateByte1, kB2 = kTemplateByte2, kB3 = kTemplateByte3;

const std::array<std::optional<PacketTemplate>, kTemplateCount> kTemplates{{
    makeTemplate({0xF3, kPlayPauseClass, kA, 0x00}),
    makeTemplate({0xF3, kPlayPauseClass, kA, 0x01}),
    makeTemplate({0xF5, kCommandClass, kA, kCommandTarget, kC, kB0}),
    makeTemplate({0xF7, kCommandClass, kA, kCommandTarget, kC, kB0, kB1, kB2}),
    makeTemplate({0xF4, kQueryClass, kA, kCommandTarget, kC}),
    makeTemplate({0xF6, kCommandClass, kA, kCommandTarget, kC, kB0, kB1}),
    std::nullopt,
    makeTemplate({0xF1, kPollClass}),
    std::nullopt,
    makeTemplate({0xF8, kCommandClass, kA, kCommandTarget, kC, kB0, kB1, kB2, kB3}),
}};

constexpr std::optional<int> kNoTemplate;

const MonitorCommandEntry kCommands[] = {
    {ChangeMonitorSerialMode, kNoTemplate, 0, kChangeSerialModeText, LogArguments::None},
    {Pause, kPauseTemplate, 0, kPauseText, LogArguments::None},
    {PlayMonitor, kPlayTemplate, 0, kPlayText, LogArguments::None},
    {DrawPattern, kThreeByteTemplate, 0x00, kDrawPatternText, LogArguments::Bytes012},
    {DrawCustomPattern, kOneByteTemplate, 0x08, kDrawCustomPatternText, LogArguments::Byte0},
    {SetColorTemperature, kTwoByteTemplate, 0x01, kSetColorTemperatureText, LogArguments::Masked14},
    {SetMonitorGamma, kOneByteTemplate, 0x0A, kSetMonitorGammaText, LogArguments::Byte0},
    {RgbGain2, kThreeByteTemplate, 0x02, kRgbGainText, LogArguments::Bytes012},
    {RgbGain, kThreeByteTemplate, 0x03, kRgbGainText, LogArguments::Bytes012},
    {GetColorTemperature, kQueryTemplate, 0x01, {}, LogArguments::NotLogged},
    {GetMonitorGamma, kQueryTemplate, 0x0A, {}, LogArguments::NotLogged},
    {GetRgbGain, kQueryTemplate, 0x03, {}, LogArguments::NotLogged},
    {SaveEeprom, kOneByteTemplate, 0x04, kSaveEepromText, LogArguments::None},
    {DrawTargetMarker, kOneByteTemplate, 0x05, kDrawTargetMarkerText, LogArguments::None},
    {SetMonitorCalibrationId, kNoTemplate, kCalibrationIdCode, {}, LogArguments::NotLogged},
    {GetMonitorCalibrationId, kQueryTemplate, 0x06, {}, LogArguments::NotLogged},
    {GetMonitorVersion, kQueryTemplate, 0x07, {}, LogArguments::NotLogged},
    {Poll, kPollTemplate, 0, {}, LogArguments::NotLogged},
    {SetBacklight, kOneByteTemplate, 0x09, kSetBacklightText, LogArguments::Byte0},
    {GetBacklight, kQueryTemplate, 0x09, {}, LogArguments::NotLogged},
    {WriteDefaultPanelGamma, kThreeByteTemplate, 0x0B, kWriteDefaultPanelGammaText,
     LogArguments::Masked14AndByte2},
    {SetCscGamma, kOneByteTemplate, 0x0C, kSetCscGammaText, LogArguments::Byte0},
    {SetInputSource, kOneByteTemplate, 0x0E, kSetInputSourceText, LogArguments::Byte0},
    {GetInputSource, kQueryTemplate, 0x0E, {}, LogArguments::NotLogged},
    {StartAutoColorCalibration, kOneByteTemplate, 0x0F, kStartAutoColorCalibrationText,
     LogArguments::None},
    {GetMonitorStatus, kQueryTemplate, 0x10, {}, LogArguments::NotLogged},
    {CalibrationExecution, kOneByteTemplate, 0x11, kCalibrationExecutionText, LogArguments::Byte0},
    {GetPatternStatus, kQueryTemplate, 0x12, {}, LogArguments::NotLogged},
    {DrawGammaPattern, kTwoByteTemplate, 0x14, kDrawGammaPatternText, LogArguments::Masked14},
    {SetColorSpaceWhite, kFourByteTemplate, 0x15, kSetColorSpaceWhiteText, LogArguments::Bytes0123},
    {GetColorSpaceInputLuminance, kQueryTemplate, 0x16, {}, LogArguments::NotLogged},
    {GetColorSpaceOffset, kQueryTemplate, 0x17, {}, LogArguments::NotLogged},
    {GetColorSpaceOutputLuminance, kQueryTemplate, 0x18, {}, LogArguments::NotLogged},
    {SetMonitorColorSpace, kOneByteTemplate, 0x21, kSetMonitorColorSpaceText, LogArguments::Byte0},
    {SetNativeColorSpace, kOneByteTemplate, 0x22, kSetNativeColorSpaceText, LogArguments::Byte0},
};

int byteOf(std::uint32_t value, int index) {
  return static_cast<int>((value >> (8 * index)) & 0xFF);
}

}  // namespace

const PacketTemplate* PacketTemplateOf(int number) {
  if (number < 0 || number >= kTemplateCount || !kTemplates[number]) return nullptr;
  return &*kTemplates[number];
}

Bytes EncodeFrame(const PacketTemplate& frameTemplate, std::uint8_t code, std::uint32_t value) {
  Bytes frame;
  for (const auto entry : frameTemplate.entries) {
    if (entry == kTemplateEnd) break;
    switch (entry) {
      case kTemplateAddress:
        frame.push_back(kAddress);
        break;
      case kTemplateCode:
        frame.push_back(code);
        break;
      case kTemplateByte0:
      case kTemplateByte1:
      case kTemplateByte2:
      case kTemplateByte3: {
        const int index = entry == kTemplateByte0   ? 0
                          : entry == kTemplateByte1 ? 1
                          : entry == kTemplateByte2 ? 2
                                                    : 3;
        frame.push_back(static_cast<std::uint8_t>(byteOf(value, index)));
        break;
      }
      default:
        frame.push_back(static_cast<std::uint8_t>(entry & 0xFF));
    }
  }
  return frame;
}

std::optional<MonitorCommandEntry> LookupMonitorCommand(MonitorCommand command) {
  for (const auto& entry : kCommands)
    if (entry.command == command) return entry;
  return std::nullopt;
}

std::string MonitorLogText(const MonitorCommandEntry& entry, std::uint32_t value) {
  const auto masked = static_cast<int>(value & kTemperatureLogMask);
  switch (entry.arguments) {
    case LogArguments::NotLogged:
      return {};
    case LogArguments::None:
      return std::string(entry.logText);
    case LogArguments::Byte0:
      return FormatMonitorText(entry.logText, byteOf(value, 0));
    case LogArguments::Bytes012:
      return FormatMonitorText(entry.logText, byteOf(value, 0), byteOf(value, 1), byteOf(value, 2));
    case LogArguments::Bytes0123:
      return FormatMonitorText(entry.logText, byteOf(value, 0), byteOf(value, 1), byteOf(value, 2),
                               byteOf(value, 3));
    case LogArguments::Masked14:
      return FormatMonitorText(entry.logText, masked);
    case LogArguments::Masked14AndByte2:
      return FormatMonitorText(entry.logText, masked, byteOf(value, 2));
  }
  return {};
}

}  // namespace tintra
