/*
 * Checks the test cube in two ways: its node values, and the file that CreateTestCube writes from
 * them. Each axis runs over node indices 0 to 16, and every node is a linear blend of the eight
 * corner colours. The file has two header lines and then one line per node, in NodeNumber order,
 * with each value divided by 255.
 */
#include "calibration/test_cube.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "calibration/color_space_lut.h"
#include "platform/log_sink.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// One corner of the cube, given by its node indices and the colour it must hold.
struct CornerCase {
  int r, g, b;
  CubeEntry colour;
};

TEST(TestCube, CornersHoldTheirColoursAndTheCentreTheirMean) {
  const auto entries = TestCubeEntries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kCubeEntries));
  const CornerCase corners[] = {
      {0, 0, 0, {0, 0, 0}},        {16, 0, 0, {230, 50, 0}},      {0, 16, 0, {100, 254, 0}},
      {0, 0, 16, {0, 0, 233}},     {16, 16, 0, {230, 255, 0}},    {0, 16, 16, {100, 235, 215}},
      {16, 0, 16, {220, 60, 240}}, {16, 16, 16, {230, 255, 233}},
  };
  CubeEntry mean{};
  for (const auto& corner : corners) {
    const CubeEntry& entry =
        entries[static_cast<std::size_t>(NodeNumber(corner.r, corner.g, corner.b))];
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(entry[c], corner.colour[c], 1e-9)
          << corner.r << "," << corner.g << "," << corner.b;
      // The trilinear blend at the midpoint (8, 8, 8) weighs each of the eight corners by 1/8, so
      // this sum is what the centre must equal.
      mean[c] += corner.colour[c] / 8.0;
    }
  }
  const CubeEntry& centre = entries[static_cast<std::size_t>(NodeNumber(8, 8, 8))];
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(centre[c], mean[c], 1e-9);
  // Along the red edge the blend is linear: a quarter of the way from black to (230, 50, 0).
  const CubeEntry& quarter = entries[static_cast<std::size_t>(NodeNumber(4, 0, 0))];
  EXPECT_NEAR(quarter[0], 57.5, 1e-9);
  EXPECT_NEAR(quarter[1], 12.5, 1e-9);
}

TEST(TestCube, FileIsWrittenIntoTheFolderUnrounded) {
  TempDirectory dir;
  RecordingLog log;
  ASSERT_TRUE(CreateTestCube(dir.path(), log));
  std::ifstream file(dir.path() / kTestCubeName, std::ios::binary);
  std::string line;
  int lines = 0;
  std::string node400;
  while (std::getline(file, line)) {
    if (lines == 2 + NodeNumber(4, 0, 0)) node400 = line;
    ++lines;
  }
  EXPECT_EQ(lines, 2 + kCubeEntries);
  // 57.5 / 255 and 12.5 / 255: the halves are kept, not rounded to whole codes.
  EXPECT_EQ(node400, "0.225490 0.049020 0.000000\r");
}

}  // namespace
}  // namespace tintra
