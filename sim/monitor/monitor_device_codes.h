// Command and query codes as the monitor's firmware knows them (kept apart from the program's
// table on purpose, so a wrong number on either side shows in the tests).
#pragma once

#include <cstdint>

namespace tintra::sim {

enum class DeviceCode : std::uint8_t {
  DrawPattern = 0x00,
  ColorTemperature = 0x01,
  NativeGains = 0x02,
  WhiteGains = 0x03,
  SaveEeprom = 0x04,
  TargetMarker = 0x05,
  CalibrationId = 0x06,
  Version = 0x07,
  CustomPattern = 0x08,
  Backlight = 0x09,
  Gamma = 0x0A,
  DefaultPanelGamma = 0x0B,
  CscGamma = 0x0C,
  GammaToLv = 0x0D,
  InputSource = 0x0E,
  AutoColorCalibration = 0x0F,
  Status = 0x10,
  CalibrationExecution = 0x11,
  PatternStatus = 0x12,
  GammaPattern = 0x14,
  ColorSpaceWhite = 0x15,
  ColorSpaceInputLuminance = 0x16,
  ColorSpaceOffset = 0x17,
  ColorSpaceOutputLuminance = 0x18,
  RgbOffset = 0x20,
  ColorSpace = 0x21,
  NativeColorSpace = 0x22,
};

inline constexpr std::uint8_t kNak = 0x15;  // the monitor's refusal

}  // namespace tintra::sim
