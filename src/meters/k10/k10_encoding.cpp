// The K-10's byte encodings of measurement values, calibration values, range and status bytes.
#include "meters/k10/k10_encoding.h"

#include <bit>
#include <cmath>

#include "meters/k10/k10_protocol.h"

namespace tintra {
namespace {

constexpr int kMeasurementExponentBias = 16;
constexpr int kCalibrationExponentBias = 15;

double decodeSignMagnitude(std::span<const std::uint8_t, 3> bytes, int exponentBias) {
  const bool negative = bytes[0] >= 0x80;
  const int magnitude = (bytes[0] & 0x7F) * 256 + bytes[1];
  const int exponent = bytes[2] == 0x80 ? 128 : static_cast<std::int8_t>(bytes[2]);
  const double value = std::ldexp(magnitude, exponent - exponentBias);
  return negative ? -value : value;
}

}  // namespace

double DecodeMeasurementValue(std::span<const std::uint8_t, 3> bytes) {
  return decodeSignMagnitude(bytes, kMeasurementExponentBias);
}

double DecodeCalibrationValue(std::span<const std::uint8_t, 3> bytes) {
  return decodeSignMagnitude(bytes, kCalibrationExponentBias);
}

double DecodeTruncatedDouble(std::span<const std::uint8_t, 8> bytes) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 3; --i) bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
  return std::bit_cast<double>(bits << 24);
}

std::array<std::int32_t, 3> DecodeRangeByte(std::uint8_t range) {
  const int q = range & 0x1F;
  const auto bit = [range](int n) { return (range >> n) & 1; };
  return {2 * ((q / 9) % 3) + bit(7) + 1, 2 * ((q / 3) % 3) + bit(6) + 1, 2 * (q % 3) + bit(5) + 1};
}

std::uint32_t StatusCharacterFlag(std::uint8_t status) {
  for (const auto& [character, flag] : kK10StatusFlags) {
    if (character == status) return flag;
  }
  return 0;
}

}  // namespace tintra
