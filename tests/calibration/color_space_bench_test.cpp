#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calibration/color_space_bench.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

TEST(ColorSpaceOnTheBench, Bt709TableIsSearchedNodeByNodeAndWritten) {
  TempDirectory dir;
  ColorSpaceBench bench(dir.path(), 0b000001);
  ASSERT_TRUE(bench.run(Millis{100} * 3600 * 1000));
  EXPECT_EQ(bench.failures, 0);
  ASSERT_EQ(bench.accepted.size(), static_cast<std::size_t>(kCubeEntries));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "BT709.cube"),
            std::filesystem::file_size(dir.path() / "BT709_G.cube"));
  EXPECT_EQ(bench.OperationCode, kIdle);

  // The panel's gamut holds BT.709: most nodes end within the close-enough box, and the typical
  // node well inside the acceptance limits.
  int close = 0;
  std::vector<double> dx, dy, dY;
  for (const NodeMiss& miss : bench.accepted) {
    close += miss.closeEnough ? 1 : 0;
    dx.push_back(std::abs(miss.dx));
    dy.push_back(std::abs(miss.dy));
    dY.push_back(std::abs(miss.dY));
  }
  EXPECT_GT(close, kCubeEntries * 3 / 4);
  EXPECT_LT(median(dx), 0.002);
  EXPECT_LT(median(dy), 0.002);
  EXPECT_LT(median(dY), 0.5);
  // Entries of bright nodes are real panel codes, not the starting white.
  const LutTriple& red = bench.search.lut[static_cast<std::size_t>(NodeNumber(16, 0, 0))];
  EXPECT_GT(red[0], 100);
  EXPECT_LT(red[1], 60);
  EXPECT_LT(red[2], 60);
}

}  // namespace
}  // namespace tintra
