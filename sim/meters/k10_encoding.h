// The K-10's byte encodings of numbers and measuring ranges, as the simulated meter writes them.
#pragma once

#include <array>
#include <cstdint>

namespace tintra::sim {

using K10Value = std::array<std::uint8_t, 3>;

// Three bytes b0 b1 b2: sign in bit 7 of b0, a 15-bit magnitude m = (b0 & 0x7F)·256 + b1 and a
// signed exponent e in b2 (0x80 counting as +128); the value is ±m·2^(e − 16) for measurements
// and ±m·2^(e − 15) for calibration values. The magnitude is kept normalised (2^14 ≤ m < 2^15)
// for the most precision; zero, and values too small to encode, are 00 00 00.
K10Value encodeK10Measurement(double value);
K10Value encodeK10Calibration(double value);

// An IEEE 754 double, least significant byte first, with its three lowest bytes zero: the meter
// keeps only the upper five. `value` should already be truncated (truncatedK10Double).
std::array<std::uint8_t, 8> encodeK10Double(double value);
// `value` with the 24 lowest bits of its representation cleared.
double truncatedK10Double(double value);

// The range byte of a measurement: ranges 1 … 6 of X, Y and Z as base-3 digits of the low five
// bits, plus one odd/even bit each in bits 7, 6 and 5.
std::uint8_t encodeK10Ranges(int rangeX, int rangeY, int rangeZ);

}  // namespace tintra::sim
