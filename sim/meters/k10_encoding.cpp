#include "sim/meters/k10_encoding.h"

#include <bit>
#include <cmath>

namespace tintra::sim {
namespace {

constexpr int kMagnitudeBits = 15;
constexpr int kLowestExponent = -127;
constexpr int kHighestExponent = 128;
constexpr std::uint64_t kKeptDoubleBits = ~std::uint64_t{0xFFFFFF};

// value = ±m·2^(e − bias) with 2^14 ≤ m < 2^15.
K10Value encodeScaled(double value, int bias) {
  if (value == 0.0 || !std::isfinite(value)) return {0, 0, 0};
  int exponent2 = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent2);  // |value| = f·2^k, f in [½,1)
  long magnitude = std::lround(std::ldexp(fraction, kMagnitudeBits));
  if (magnitude == (1L << kMagnitudeBits)) {
    magnitude >>= 1;
    ++exponent2;
  }
  int exponent = exponent2 - kMagnitudeBits + bias;
  if (exponent < kLowestExponent) return {0, 0, 0};
  if (exponent > kHighestExponent) {  // saturates at the largest value the bytes hold
    magnitude = (1L << kMagnitudeBits) - 1;
    exponent = kHighestExponent;
  }
  const auto high = static_cast<std::uint8_t>((magnitude >> 8) | (value < 0 ? 0x80 : 0x00));
  return {high, static_cast<std::uint8_t>(magnitude & 0xFF),
          static_cast<std::uint8_t>(exponent & 0xFF)};
}

}  // namespace

K10Value encodeK10Measurement(double value) {
  return encodeScaled(value, 16);
}

K10Value encodeK10Calibration(double value) {
  return encodeScaled(value, 15);
}

double truncatedK10Double(double value) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & kKeptDoubleBits);
}

std::array<std::uint8_t, 8> encodeK10Double(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & kKeptDoubleBits;
  std::array<std::uint8_t, 8> bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return bytes;
}

std::uint8_t encodeK10Ranges(int rangeX, int rangeY, int rangeZ) {
  const int x = rangeX - 1, y = rangeY - 1, z = rangeZ - 1;  // 0 … 5: digit·2 + odd bit
  const int digits = 9 * (x / 2) + 3 * (y / 2) + z / 2;
  return static_cast<std::uint8_t>(digits | (x % 2) << 7 | (y % 2) << 6 | (z % 2) << 5);
}

}  // namespace tintra::sim
