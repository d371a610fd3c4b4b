#include "meters/k10/k10_encoding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace tintra {
namespace {

using Three = std::array<std::uint8_t, 3>;

TEST(K10Encoding, MeasurementValues) {
  struct Case {
    Three bytes;
    double value;
  };
  const Case cases[] = {
      {{0x40, 0x00, 0x02}, 1.0},
      {{0xC0, 0x00, 0x02}, -1.0},
      {{0x40, 0x00, 0xFE}, 0.0625},
      {{0x40, 0x00, 0x80}, std::ldexp(1.0, 126)},   // 0x80 is +128, not −128
      {{0x40, 0x00, 0x81}, std::ldexp(1.0, -129)},  // 0x81 is −127
      {{0x7F, 0xFF, 0x10}, 32767.0},
      {{0x00, 0x00, 0x05}, 0.0},
      {{0x80, 0x00, 0x05}, 0.0},
      {{0x4B, 0x20, 0x08}, 0x4B20 / 256.0},  // 19232·2⁻⁸ = 75.125
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMeasurementValue(c.bytes), c.value)
        << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]) << " " << int(c.bytes[2]);
  }
}

TEST(K10Encoding, CalibrationValuesHaveOneMoreBit) {
  EXPECT_EQ(DecodeCalibrationValue(Three{0x40, 0x00, 0x01}), 1.0);
  EXPECT_EQ(DecodeCalibrationValue(Three{0x40, 0x00, 0x02}), 2.0);
  EXPECT_EQ(DecodeCalibrationValue(Three{0xC0, 0x00, 0x00}), -0.5);
}

TEST(K10Encoding, TruncatedDoubleIgnoresItsThreeLowestBytes) {
  for (const double value : {1.0, -0.25, 1.0453125, 3.0e-3}) {
    const auto full = std::bit_cast<std::array<std::uint8_t, 8>>(value);  // little-endian host
    auto garbled = full;
    garbled[0] = 0xAA;
    garbled[1] = 0x55;
    garbled[2] = 0xFF;
    const double expected =
        std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~std::uint64_t{0xFFFFFF});
    EXPECT_EQ(DecodeTruncatedDouble(garbled), expected);
    // 24 of the 52 fraction bits are dropped: a relative resolution of 2⁻²⁸.
    EXPECT_NEAR(DecodeTruncatedDouble(full), value, std::ldexp(std::abs(value), -28));
  }
}

TEST(K10Encoding, RangeBytes) {
  struct Case {
    std::uint8_t range;
    std::array<std::int32_t, 3> numbers;
  };
  const Case cases[] = {
      {0x00, {1, 1, 1}},
      {0xFF, {2, 4, 4}},  // q 31: 31/9 = 3 → 0, 31/3 = 10 → 1, 31 mod 3 = 1;
                          // high bits add 1
      {0x1A, {5, 5, 5}},  // q 26: 2, 2, 2
      {0x80, {2, 1, 1}},
      {0x40, {1, 2, 1}},
      {0x20, {1, 1, 2}},
      {0x0D, {3, 3, 3}},  // q 13: 1, 1, 1
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeRangeByte(c.range), c.numbers) << int(c.range);
}

TEST(K10Encoding, StatusCharacters) {
  struct Case {
    char status;
    std::uint32_t flag;
  };
  const Case cases[] = {{'L', 0x40},      {'u', 0x100},  {'v', 0x200},  {'w', 0x400},
                        {'t', 0x800},     {'s', 0x1000}, {'b', 0x2000}, {'X', 0x8000000},
                        {'B', 0x8000000}, {'0', 0},      {' ', 0},      {'l', 0}};
  for (const Case& c : cases) EXPECT_EQ(StatusCharacterFlag(c.status), c.flag) << c.status;
}

}  // namespace
}  // namespace tintra
