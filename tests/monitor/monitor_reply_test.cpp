// The reply rules: what counts as a reply and where each query's data sit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "monitor/monitor_reply.h"

namespace tintra {
namespace {

TEST(MonitorReply, VersionText) {
  struct Case {
    Bytes bytes;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {{0xFF, 0x07, 0x05, 'Z', 'N', 'K', '2', '4'}, "ZNK24"},  // long form: data from byte 3
      {{0xF5, 0x07, 'Q', 'R', 'T', '1'}, "QRT1"},              // data from byte 2
      {{0x41, 0x07, 'Q', 'R', 'T'}, std::nullopt},             // byte 0 is no frame marker
      {{}, std::nullopt},
      {{0xF1}, std::nullopt},                  // cut short before its text
      {{0xF4, 0x07, 'V', 0x00, 'x'}, "V"},     // text ends at a NUL
      {{0xF3, 0x07, 'A', 0xE9}, "A\xC3\xA9"},  // 8-bit characters become UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeVersionReply(c.bytes), c.text);
  }
}

TEST(MonitorReply, QueryData) {
  EXPECT_EQ(
      DecodeCalibrationIdReply({0xFB, 0x06, 'C', 'A', 'L', '0', '0', '0', '0', '0', '1', 'X'}),
      "CAL000001");
  EXPECT_EQ(DecodeCalibrationIdReply({0xF4, 0x06, 'A', 'B', '1'}), "AB1");
  EXPECT_EQ(DecodeCalibrationIdReply({0x06, 0x06, 'A'}), std::nullopt);

  EXPECT_EQ(DecodeBacklightReply({0xF2, 0x09, 80}), 80);
  EXPECT_EQ(DecodeBacklightReply({0xF2, 0x09, 0xF6}), -10);  // signed 8-bit
  EXPECT_EQ(DecodeBacklightReply({0xF1, 0x09}), std::nullopt);

  EXPECT_EQ(DecodeRgbGainReply({0xF4, 0x03, 200, 180, 160}), (GainTriple{200, 180, 160}));
  EXPECT_EQ(DecodeRgbGainReply({0xF3, 0x03, 200, 180}), std::nullopt);  // fewer than five bytes
  EXPECT_EQ(DecodeRgbGainReply({0x15}), std::nullopt);

  EXPECT_EQ(DecodeStatusReply({0xF2, 0x0E, 8}), 8);
  EXPECT_EQ(DecodeStatusReply({0xF2, 0x10, 1}), 1);
  EXPECT_EQ(DecodeStatusReply({0xE2, 0x10, 1}), std::nullopt);

  EXPECT_EQ(DecodeEepromByteReply({0xF1, 0x5A}), 0x5A);
  EXPECT_EQ(DecodeEepromByteReply({0xF1}), std::nullopt);
  EXPECT_EQ(DecodeEepromByteReply({0x15, 0x5A}), std::nullopt);
}

TEST(MonitorReply, AnyByteFromF0UpIsAReply) {
  for (int first = 0; first < 256; ++first)
    EXPECT_EQ(IsMonitorReply({static_cast<std::uint8_t>(first)}), first >= 0xF0) << first;
}

}  // namespace
}  // namespace tintra
