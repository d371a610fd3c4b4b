#include "platform/text_scan.h"

#include <gtest/gtest.h>

#include <limits>

namespace tintra {
namespace {

TEST(TextScan, ReadsLikeAScanOfPercentD) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"350", 350},
      {"  -12", -12},
      {"+7", 7},
      {"5000ms", 5000},
      {"", {}},
      {"abc", {}},
      {"-", {}},
      {" 12 34", 12},
      {"99999999999", std::numeric_limits<int>::max()},
      {"-99999999999", std::numeric_limits<int>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextScan, ReadsLikeAScanOfPercentLf) {
  EXPECT_DOUBLE_EQ(*ScanDouble(" 0.3127"), 0.3127);
  EXPECT_DOUBLE_EQ(*ScanDouble("-1e-3;x"), -0.001);
  EXPECT_EQ(ScanDouble("x1"), std::nullopt);
  EXPECT_EQ(ScanDouble(""), std::nullopt);
}

}  // namespace
}  // namespace tintra
