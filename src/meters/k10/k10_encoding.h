// The K-10's byte encodings of measurement values, calibration values, range and status bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tintra {

// 3 bytes b0 b1 b2: sign = bit 7 of b0, magnitude m = (b0 & 0x7F)·256 + b1, exponent e = b2 as a
// signed byte except that 0x80 means +128; value = ±m·2^(e − 16). 40 00 02 is 1.0.
double DecodeMeasurementValue(std::span<const std::uint8_t, 3> bytes);
// The same layout with value = ±m·2^(e − 15). 40 00 01 is 1.0.
double DecodeCalibrationValue(std::span<const std::uint8_t, 3> bytes);
// An IEEE 754 double, least significant byte first, whose three lowest bytes are ignored.
double DecodeTruncatedDouble(std::span<const std::uint8_t, 8> bytes);

// The three range numbers (1…6) of a measurement's range byte r: with q = r & 0x1F,
// 2·((q / 9) mod 3) + bit 7 + 1, 2·((q / 3) mod 3) + bit 6 + 1 and 2·(q mod 3) + bit 5 + 1.
std::array<std::int32_t, 3> DecodeRangeByte(std::uint8_t range);

// The error bit a measurement reply's status character stands for; 0 for any other character.
std::uint32_t StatusCharacterFlag(std::uint8_t status);

}  // namespace tintra
