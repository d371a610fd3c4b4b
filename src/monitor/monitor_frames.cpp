#include "monitor/monitor_frames.h"

#include "monitor/monitor_protocol.h"
#include "monitor/monitor_text.h"

namespace tintra {
namespace {

using namespace monitor;

// Byte 0 of a frame: 0xF0 + the bytes after it.
std::uint8_t lengthByte(std::size_t bytesAfter) {
  return static_cast<std::uint8_t>(kFrameLengthBase + bytesAfter);
}

Bytes commandHeader(std::size_t frameLength, std::uint8_t code) {
  Bytes frame{lengthByte(frameLength - 1), kCommandClass, kAddress, kCommandTarget, code};
  frame.reserve(frameLength);
  return frame;
}

void appendLittleEndian(Bytes& frame, std::uint16_t value) {
  frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
}

Bytes eepromFrame(std::uint8_t frameClass, std::uint8_t operation, std::uint16_t address,
                  std::size_t frameLength) {
  Bytes frame{lengthByte(frameLength - 1),
              frameClass,
              kAddress,
              kEepromDevice,
              kEepromPage,
              operation,
              static_cast<std::uint8_t>(address >> 8),
              static_cast<std::uint8_t>(address & 0xFF)};
  frame.reserve(frameLength);
  return frame;
}

}  // namespace

Bytes EncodeCalibrationIdFrame(std::string_view id) {
  Bytes frame = commandHeader(5 + kCalibrationIdLength, kCalibrationIdCode);
  const Bytes characters = CharacterLowBytes(id, kCalibrationIdLength);
  frame.insert(frame.end(), characters.begin(), characters.end());
  frame.resize(5 + kCalibrationIdLength, 0x00);
  return frame;
}

Bytes EncodeGammaToLvFrame(std::uint8_t startIndex, std::span<const std::uint16_t, 4> entries) {
  Bytes frame = commandHeader(14, kGammaToLvCode);
  frame.push_back(startIndex);
  for (const auto entry : entries) appendLittleEndian(frame, entry);
  return frame;
}

Bytes EncodeRgbOffsetFrame(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
  Bytes frame = commandHeader(11, kRgbOffsetCode);
  for (const auto offset : {red, green, blue}) appendLittleEndian(frame, offset);
  return frame;
}

Bytes EncodeEepromReadFrame(std::uint16_t address) {
  return eepromFrame(kEepromReadClass, kEepromReadOperation, address, 8);
}

Bytes EncodeEepromWriteFrame(std::uint16_t address, std::uint8_t data) {
  Bytes frame = eepromFrame(kEepromWriteClass, kEepromWriteOperation, address, 9);
  frame.push_back(data);
  return frame;
}

}  // namespace tintra
