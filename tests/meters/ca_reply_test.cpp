#include "meters/ca/ca_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace tintra {
namespace {

std::optional<CaReading> parse(const std::string& text) {
  return ParseCaReply(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(CaReply, AcceptedRepliesAndTheirScaling) {
  struct Case {
    const char* reply;
    double x, y, lv;
  };
  const Case cases[] = {
      {"OK00,P1 3127;3290;120.5", 0.3127, 0.3290, 120.5},  // four decimals
      {"OK00,P1 313;329;120.5", 0.313, 0.329, 120.5},      // three decimals
      {"OK00,P1 999;1001;5", 0.0999, 0.1001, 5.0},         // either above 1000 scales both
      {"OK00,P1 1001;999;5", 0.1001, 0.0999, 5.0},
      {"OK00,P1 1000;1000;0.01", 1.0, 1.0, 0.01},               // 1000 itself is not above
      {"OK00,P1 3127;3290;120.5\r\n", 0.3127, 0.3290, 120.5},   // line end as the meter sends it
      {"OK01,P1   3127; 3290; +120.5", 0.3127, 0.3290, 120.5},  // blanks before numbers
      {"OK00,P13127;3290;120.5", 0.3127, 0.3290, 120.5},        // the blank is optional
  };
  for (const Case& c : cases) {
    const auto r = parse(c.reply);
    ASSERT_TRUE(r) << c.reply;
    EXPECT_DOUBLE_EQ(r->x, c.x) << c.reply;
    EXPECT_DOUBLE_EQ(r->y, c.y) << c.reply;
    EXPECT_DOUBLE_EQ(r->lv, c.lv) << c.reply;
  }
}

TEST(CaReply, RejectedReplies) {
  const std::string cases[] = {
      "",
      "ER10",
      "OK00",                      // too short for the comma
      "OK000,P1 3127;3290;120.5",  // comma not the fifth byte
      "ok00,P1 3127;3290;120.5",
      "OK00,P1",                  // passes the check, carries no numbers
      "OK00,P1 3127;3290",        // luminance missing
      "OK00,P1 3127,3290,120.5",  // wrong separators
      "OK00,P2 3127;3290;120.5",
      "OK0x,P1 3127;3290;120.5",
      "OK00,P1 nan;3290;120.5",
      "OK00,P1 3127;3290;inf",
      std::string("OK00,P1 31\0"
                  "27;3290;120.5",
                  23),  // a NUL ends the text
  };
  for (const auto& reply : cases) EXPECT_FALSE(parse(reply)) << reply;
}

}  // namespace
}  // namespace tintra
