// Colour-space identifiers, names, gamma codes and the level targets of the standards.
#include <gtest/gtest.h>

#include "color/color_space.h"
#include "color/level_target.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;
using test::Tolerance;

TEST(LevelTarget, GivesTheStandardsTargets) {
  struct Case {
    const char* name;
    ColorStandard standard;
    std::int32_t R, G, B, white;
    LevelTargetResult expected;
    Tolerance chromaticity, luminance;
  };
  const Case cases[] = {
      {"BT.709 grey",
       ColorStandard::Bt709,
       128,
       128,
       128,
       120,
       {0.31273, 0.32902, 26.34},
       {5e-6, 0},
       {0.005, 0}},
      // Exponent 2.6: 120 · (128/255)^2.6.
      {"D-Cinema grey",
       ColorStandard::DCinema,
       128,
       128,
       128,
       120,
       {0.3150, 0.3510, 19.995},
       {5e-5, 0},
       {0.0005, 0}},
      {"BT.709 red",
       ColorStandard::Bt709,
       255,
       0,
       0,
       100,
       {0.6400, 0.3300, 21.2673},
       {5e-5, 0},
       {1e-9, 0}},
      {"BT.2020 blue",
       ColorStandard::Bt2020,
       0,
       0,
       255,
       100,
       {0.1310, 0.0460, 5.9302},
       {5e-5, 0},
       {1e-9, 0}},
      {"clamped above 255",
       ColorStandard::Ebu,
       300,
       1000,
       256,
       100,
       {0.3127, 0.3290, 100},
       {5e-5, 0},
       {1e-4, 0}},
      // Black has no chromaticity: x = y = 0.
      {"black", ColorStandard::Ntsc, 0, 0, 0, 120, {0, 0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelTargetResult t = LevelTarget(c.standard, c.R, c.G, c.B, c.white);
    EXPECT_TRUE(IsClose(t.x, c.expected.x, c.chromaticity));
    EXPECT_TRUE(IsClose(t.y, c.expected.y, c.chromaticity));
    EXPECT_TRUE(IsClose(t.Y, c.expected.Y, c.luminance));
  }
}

// Each matrix maps white to the standard's white point with Y = 1.
TEST(StandardMatrices, MapWhiteToTheStandardsWhite) {
  const Chromaticity whites[kColorStandardCount] = {{0.3127, 0.3290}, {0.3127, 0.3290},
                                                    {0.3127, 0.3290}, {0.3100, 0.3161},
                                                    {0.3150, 0.3510}, {0.3127, 0.3290}};
  for (int i = 0; i < kColorStandardCount; ++i) {
    SCOPED_TRACE(i);
    const LevelTargetResult white = LevelTarget(*StandardFromIndex(i), 255, 255, 255, 1);
    EXPECT_TRUE(IsClose(white.Y, 1.0, {2e-6, 0}));
    EXPECT_TRUE(IsClose(white.x, whites[i].x, {1e-4, 0}));
    EXPECT_TRUE(IsClose(white.y, whites[i].y, {1e-4, 0}));
  }
}

TEST(ColorSpaceId, NamesStandardsAndGammaCodes) {
  EXPECT_EQ(ColorSpaceName(ColorSpaceId::Native), "Native");
  EXPECT_EQ(ColorSpaceName(ColorSpaceId::DCinema), "D-Cinema");
  EXPECT_EQ(ColorSpaceName(static_cast<ColorSpaceId>(7)), "");
  EXPECT_EQ(ColorSpaceFromName("bt.2020"), ColorSpaceId::Bt2020);
  EXPECT_EQ(ColorSpaceFromName("BT2020"), std::nullopt);

  EXPECT_EQ(StandardOf(ColorSpaceId::Native), std::nullopt);
  EXPECT_EQ(StandardOf(ColorSpaceId::Bt709), ColorStandard::Bt709);
  EXPECT_EQ(StandardOf(ColorSpaceId::Bt2020), ColorStandard::Bt2020);
  EXPECT_EQ(ColorSpaceOf(ColorStandard::SmpteC), ColorSpaceId::SmpteC);
  EXPECT_EQ(StandardFromIndex(6), std::nullopt);

  EXPECT_EQ(TransferExponent(ColorStandard::DCinema), 2.6);
  EXPECT_EQ(TransferExponent(ColorStandard::Ntsc), 2.2);

  EXPECT_EQ(MonitorGammaCode(ColorSpaceId::DCinema, 2.2), 19);
  EXPECT_EQ(MonitorGammaCode(ColorSpaceId::Bt709, 2.2), 14);
  EXPECT_EQ(MonitorGammaCode(ColorSpaceId::Bt709, 2.35), 16);
}

}  // namespace
}  // namespace tintra
