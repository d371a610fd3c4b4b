#include "calibration/color_space_lut.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

TEST(ColorSpaceLut, NodesRunRedFastestAndCodesStopAt255) {
  EXPECT_EQ(NodeNumber(1, 0, 0), 1);
  EXPECT_EQ(NodeNumber(0, 1, 0), 17);
  EXPECT_EQ(NodeNumber(0, 0, 1), 289);
  EXPECT_EQ(NodeNumber(16, 16, 16), kCubeEntries - 1);
  EXPECT_EQ(NodeCode(0), 0);
  EXPECT_EQ(NodeCode(8), 128);
  EXPECT_EQ(NodeCode(15), 240);
  EXPECT_EQ(NodeCode(16), 255);
}

TEST(ColorSpaceLut, DarkCornerRampsEachChannelAlongItsOwnAxis) {
  ColorSpaceLut lut{};
  for (auto& entry : lut) entry = {77, 77, 77};
  const LutTriple node444 = {50, 41, 30};
  lut[static_cast<std::size_t>(NodeNumber(4, 4, 4))] = node444;
  FillDarkCorner(lut, node444);

  for (int b = 0; b <= 3; ++b)
    for (int g = 0; g <= 3; ++g)
      for (int r = 0; r <= 3; ++r) {
        const LutTriple expected = {50 * r / 4, 41 * g / 4, 30 * b / 4};
        EXPECT_EQ(lut[static_cast<std::size_t>(NodeNumber(r, g, b))], expected)
            << r << "," << g << "," << b;
      }
  EXPECT_EQ(lut[0], (LutTriple{0, 0, 0}));
  // Truncated, not rounded: 41 × 3 / 4 = 30.75.
  EXPECT_EQ(lut[static_cast<std::size_t>(NodeNumber(0, 3, 0))], (LutTriple{0, 30, 0}));
  // Nodes with any index above 3 keep what they had, (4, 4, 4) among them.
  EXPECT_EQ(lut[static_cast<std::size_t>(NodeNumber(4, 4, 4))], node444);
  EXPECT_EQ(lut[static_cast<std::size_t>(NodeNumber(4, 0, 0))], (LutTriple{77, 77, 77}));
  EXPECT_EQ(lut[static_cast<std::size_t>(NodeNumber(3, 3, 4))], (LutTriple{77, 77, 77}));
}

TEST(ColorSpaceLut, BaseNamesOfTheStandards) {
  EXPECT_EQ(LutBaseName(ColorStandard::Bt709), "BT709");
  EXPECT_EQ(LutBaseName(ColorStandard::SmpteC), "SMPTE");
  EXPECT_EQ(LutBaseName(ColorStandard::Ebu), "EBU");
  EXPECT_EQ(LutBaseName(ColorStandard::Ntsc), "NTSC");
  EXPECT_EQ(LutBaseName(ColorStandard::DCinema), "D_CINEMA");
  EXPECT_EQ(LutBaseName(ColorStandard::Bt2020), "BT2020");
}

}  // namespace
}  // namespace tintra
