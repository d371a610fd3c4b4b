// Numbers and texts of the monitor's frame protocol: command identifiers, codes, frame bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace tintra {

// The program's monitor command identifiers.
enum class MonitorCommand : int {
  ChangeMonitorSerialMode = 0,
  Pause = 1,
  PlayMonitor = 2,
  DrawPattern = 3,
  DrawCustomPattern = 4,
  SetColorTemperature = 5,
  SetMonitorGamma = 6,
  RgbGain2 = 7,
  RgbGain = 8,
  GetColorTemperature = 9,
  GetMonitorGamma = 10,
  GetRgbGain = 11,
  SaveEeprom = 12,
  DrawTargetMarker = 13,
  SetMonitorCalibrationId = 14,
  GetMonitorCalibrationId = 15,
  GetMonitorVersion = 16,
  Poll = 17,
  SetBacklight = 18,
  GetBacklight = 19,
  WriteDefaultPanelGamma = 20,
  SetCscGamma = 21,
  SetInputSource = 23,
  GetInputSource = 24,
  StartAutoColorCalibration = 25,
  GetMonitorStatus = 26,
  CalibrationExecution = 27,
  GetPatternStatus = 28,
  DrawGammaPattern = 30,
  SetColorSpaceWhite = 31,
  GetColorSpaceInputLuminance = 32,
  GetColorSpaceOffset = 33,
  GetColorSpaceOutputLuminance = 34,
  SetMonitorColorSpace = 36,
  SetNativeColorSpace = 37,
};

// Values of the commands that take a setting rather than a number. Unscoped and of the command
// value's type, so that they pass as the value unchanged.
// SetCscGamma: the monitor's own colour processing (colour-space conversion and gamma tables).
enum ColorProcessing : std::uint32_t { kColorProcessingOn = 0, kColorProcessingBypassed = 1 };
// CalibrationExecution: whether the monitor shows the program's patterns instead of its input.
enum CalibrationExecutionMode : std::uint32_t {
  kCalibrationExecutionOff = 0,
  kCalibrationExecutionOn = 1,
};
// DrawTargetMarker takes a position on the screen's 3 × 3 grid; one beyond the nine hides it.
enum TargetMarkerPosition : std::uint32_t { kTargetMarkerHidden = 10 };
// SaveEeprom: the flag with the rows' bits stores those rows; without the flag nothing is stored.
enum SaveEepromRows : std::uint32_t {
  kSaveNoRows = 0x00,
  kSaveRowsFlag = 0x80,
  kSaveAllRows = 0xFF,
};

namespace monitor {

// Frame bytes.
inline constexpr std::uint8_t kFrameLengthBase = 0xF0;  // byte 0 = 0xF0 + bytes that follow
inline constexpr std::uint8_t kFrameMarkerMask = 0xF0;  // a reply's byte 0 has this high nibble
inline constexpr std::uint8_t kAddress = 0xFF;          // the monitor address in every frame
inline constexpr std::uint8_t kCommandTarget = 0xFE;    // byte 3 of command and query frames
inline constexpr std::uint8_t kCommandClass = 0x88;
inline constexpr std::uint8_t kQueryClass = 0x89;
inline constexpr std::uint8_t kPlayPauseClass = 0xEE;
inline constexpr std::uint8_t kPollClass = 0x9B;
inline constexpr std::uint8_t kEepromReadClass = 0x1B;
inline constexpr std::uint8_t kEepromWriteClass = 0x1A;
inline constexpr std::uint8_t kEepromDevice = 0xA0;
inline constexpr std::uint8_t kEepromPage = 0x00;
inline constexpr std::uint8_t kEepromReadOperation = 0x21;
inline constexpr std::uint8_t kEepromWriteOperation = 0x03;

// Codes of the dedicated frames.
inline constexpr std::uint8_t kCalibrationIdCode = 0x06;
inline constexpr std::uint8_t kGammaToLvCode = 0x0D;
inline constexpr std::uint8_t kRgbOffsetCode = 0x20;

inline constexpr std::size_t kCalibrationIdLength = 9;  // characters of a calibration ID
inline constexpr int kGammaChunkEntries = 4;            // table entries per GammaToLv frame
inline constexpr int kGammaTableEntries = 256;

// Template entries.
inline constexpr std::uint32_t kTemplateAddress = 0x100;
inline constexpr std::uint32_t kTemplateCode = 0x200;
inline constexpr std::uint32_t kTemplateByte0 = 0x400;
inline constexpr std::uint32_t kTemplateByte1 = 0x800;
inline constexpr std::uint32_t kTemplateByte2 = 0x1000;
inline constexpr std::uint32_t kTemplateByte3 = 0x2000;
inline constexpr std::uint32_t kTemplateEnd = 0x10000000;
inline constexpr std::size_t kTemplateCapacity = 20;

// Template numbers.
inline constexpr int kPlayTemplate = 0;
inline constexpr int kPauseTemplate = 1;
inline constexpr int kOneByteTemplate = 2;
inline constexpr int kThreeByteTemplate = 3;
inline constexpr int kQueryTemplate = 4;
inline constexpr int kTwoByteTemplate = 5;
inline constexpr int kPollTemplate = 7;
inline constexpr int kFourByteTemplate = 9;
inline constexpr int kTemplateCount = 10;

// Value masks of the log texts.
inline constexpr std::uint32_t kTemperatureLogMask = 0x3FFF;

// Replies.
inline constexpr std::size_t kReplyDataOffset = 2;
inline constexpr std::uint8_t kLongVersionMarker = 0xFF;  // version reply data start at byte 3
inline constexpr std::size_t kLongVersionDataOffset = 3;
inline constexpr std::size_t kEepromReplyDataOffset = 1;

// EEPROM copy: three address ranges, the model text and the pacing.
struct EepromRange {
  std::uint16_t first;
  std::uint16_t last;  // inclusive
  constexpr std::size_t size() const { return static_cast<std::size_t>(last - first) + 1; }
};
inline constexpr EepromRange kEepromRanges[3] = {
    {0x0020, 0x0234},
    {0x0248, 0x03FF},
    {0x1800, 0x19FF},
};
inline constexpr std::size_t kEepromImageBytes = 1485;  // progress bar range
static_assert(kEepromRanges[0].size() + kEepromRanges[1].size() + kEepromRanges[2].size() ==
              kEepromImageBytes);
inline constexpr std::size_t kModelTextLength = 11;  // source-model text
inline constexpr std::size_t kModelTextIndex = 6;    // address 0x0026 in range 0
inline constexpr std::size_t kModelTextCharacters = 9;
inline constexpr int kEepromPollMs = 2;
inline constexpr int kEepromDrainMs = 1;
inline constexpr int kEepromWritePaceMs = 20;
inline constexpr int kEepromReplyTimeoutMs = 1000;  // a byte unanswered this long ends the read
inline constexpr int kRgbOffsetSleepMs = 1000;

// Log texts.
inline constexpr std::string_view kChangeSerialModeText = "Change Monitor's Serial Mode";
inline constexpr std::string_view kPauseText = "Pause";
inline constexpr std::string_view kPlayText = "Play monitor";
inline constexpr std::string_view kDrawPatternText = "Draw pattern(%d,%d,%d)";
inline constexpr std::string_view kDrawCustomPatternText = "Draw custom pattern(%d)";
inline constexpr std::string_view kSetColorTemperatureText = "Set color temperature(%d)";
inline constexpr std::string_view kSetMonitorGammaText = "Set monitor gamma(%d)";
inline constexpr std::string_view kRgbGainText = "RGB gain(%d,%d,%d)";
inline constexpr std::string_view kSaveEepromText = "Save eeprom";
inline constexpr std::string_view kDrawTargetMarkerText = "Draw taget marker";
inline constexpr std::string_view kSetBacklightText = "Set backlight(%d)";
inline constexpr std::string_view kWriteDefaultPanelGammaText = "Write default panel gamma(%d, %d)";
inline constexpr std::string_view kSetCscGammaText = "Set CSC&Gamma(%d)";
inline constexpr std::string_view kSetInputSourceText = "Set InputSouce(%d)";
inline constexpr std::string_view kStartAutoColorCalibrationText = "Start Auto Color Calibration";
inline constexpr std::string_view kCalibrationExecutionText = "Calibration execution(%d)";
inline constexpr std::string_view kDrawGammaPatternText = "Draw Gamma pattern(%d)";
inline constexpr std::string_view kSetColorSpaceWhiteText = "Set ColorSpace White(%d,%d,%d,%d)";
inline constexpr std::string_view kSetMonitorColorSpaceText = "Set monitor ColorSpace(%d)";
inline constexpr std::string_view kSetNativeColorSpaceText = "Set Native ColorSpace(%d)";
inline constexpr std::string_view kGammaToLvText = "Gamma to Lv %d = (%d,%d,%d,%d...)";
inline constexpr std::string_view kRgbOffsetText = "RGB Offset(%d,%d,%d)";
// Messages of our own for the EEPROM transfer and the gamma upload: a time-out, a failed port,
// a refused index.
inline constexpr std::string_view kEepromNoReplyText =
    "EEPROM read stopped: no reply at address 0x%04X";
inline constexpr std::string_view kEepromBadReplyText =
    "EEPROM read stopped: invalid reply at address 0x%04X";
inline constexpr std::string_view kEepromPortFailedText =
    "EEPROM read stopped: monitor port failed at address 0x%04X";
inline constexpr std::string_view kEepromWriteFailedText =
    "EEPROM write stopped: monitor port failed at address 0x%04X";
inline constexpr std::string_view kGammaChunkRangeText =
    "Gamma to Lv not sent: index %d is outside the table";

}  // namespace monitor
}  // namespace tintra
