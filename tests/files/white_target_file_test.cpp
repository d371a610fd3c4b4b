/*
 * These tests cover the white-target file. FormatTargetFile writes a header line and then seven
 * rows, each of four comma-separated fields followed by ", ", padding missing rows with empty
 * ones. ReadTargetFile returns the rows, or a problem text when the file is not one. It skips
 * empty rows, blank lines and the header, takes more than seven rows up to kMaxTargetRows, and
 * refuses short rows, non-numeric or NaN targets and text holding a NUL byte.
 */
#include <gtest/gtest.h>

#include "files/white_target_file.h"

namespace tintra {
namespace {

TEST(WhiteTargetFile, WritesSevenRowsAndReadsThemBack) {
  const std::vector<TargetRow> rows = {
      {"3200K", "0.2246(0.4234)", "0.5014(0.3990)", " 120.0"},
      {"D-Cinema", "0.2000(0.3140)", "0.4800(0.3510)", "  50.0"},
  };
  const std::string text = FormatTargetFile(rows);
  // Two rows are given, so five padding rows ",,,, " bring the total to seven.
  EXPECT_EQ(text,
            "-Calibaration Target Save Datas-\r\n"
            "3200K,0.2246(0.4234),0.5014(0.3990), 120.0, \r\n"
            "D-Cinema,0.2000(0.3140),0.4800(0.3510),  50.0, \r\n"
            ",,,, \r\n,,,, \r\n,,,, \r\n,,,, \r\n,,,, \r\n");
  // The empty rows a save adds for missing rows are not targets.
  const auto read = ReadTargetFile(text);
  ASSERT_TRUE(read.rows) << read.problem;
  // The padding rows are dropped on reading, so exactly the two given rows come back.
  EXPECT_EQ(*read.rows, rows);
}

TEST(WhiteTargetFile, TakesEveryRowUpToWhatTheListCanTick) {
  std::string text = "-header\n\n";
  // Nine rows are read even though a save only ever writes seven.
  for (int i = 0; i < 9; ++i) text += "R" + std::to_string(i) + ",1(2),3(4),5\n";
  const auto nine = ReadTargetFile(text);
  ASSERT_TRUE(nine.rows);
  EXPECT_EQ(nine.rows->size(), 9u);
  EXPECT_EQ(nine.rows->back(), (TargetRow{"R8", "1(2)", "3(4)", "5"}));

  std::string many;
  for (int i = 0; i <= kMaxTargetRows; ++i) many += "R,1,2,3\n";
  EXPECT_EQ(ReadTargetFile(many).problem, "Line 33: the list holds at most 32 rows.");
}

TEST(WhiteTargetFile, RefusesFilesThatAreNotTargets) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "It holds no target rows."},
      {"-Calibaration Target Save Datas-\r\n", "It holds no target rows."},
      {"3200K,0.2246\n", "Line 1: a row needs a name, two targets and a luminance."},
      {"3200K,abc,0.5,120\n", "Line 1: a row needs a name, two targets and a luminance."},
      {"3200K,nan,0.5,120\n", "Line 1: a row needs a name, two targets and a luminance."},
      {std::string("3200K,0.2,0.5,1\0", 16), "It is not a text file."},
  };
  for (const auto& [text, problem] : cases) {
    const auto read = ReadTargetFile(text);
    EXPECT_FALSE(read.rows) << text;
    EXPECT_EQ(read.problem, problem) << text;
  }
}

}  // namespace
}  // namespace tintra
