// The verification's patch set and its conversion between the standards.
#include "color/verification_patches.h"

#include <gtest/gtest.h>

#include "color/ciede2000.h"
#include "color/cielab.h"
#include "color/level_target.h"

namespace tintra {
namespace {

Lab labOf(ColorStandard standard, const VerificationPatch& patch) {
  const LevelTargetResult t = LevelTarget(standard, patch.red, patch.green, patch.blue, 100);
  const LevelTargetResult white = LevelTarget(ColorStandard::Bt709, 255, 255, 255, 100);
  return LabFromXyz(TristimulusFromXyY(t.x, t.y, t.Y),
                    TristimulusFromXyY(white.x, white.y, white.Y));
}

TEST(VerificationPatches, GreyscalePrimariesAndCheckerInShowingOrder) {
  const auto patches = VerificationPatches(ColorStandard::Bt709);
  ASSERT_EQ(patches.size(), 11u + 12u + 24u);
  const int greys[] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230, 255};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(patches[i].group, PatchGroup::Greyscale);
    EXPECT_EQ(patches[i].percent, 10 * i);
    EXPECT_EQ(patches[i].red, greys[i]);
    EXPECT_EQ(patches[i].green, greys[i]);
    EXPECT_EQ(patches[i].blue, greys[i]);
  }
  EXPECT_EQ(patches[11].name, "Red 100%");
  EXPECT_EQ(patches[11].red, 255);
  EXPECT_EQ(patches[17].name, "Red 75%");
  EXPECT_EQ(patches[17].red, 191);
  EXPECT_EQ(patches[22].name, "Yellow 75%");
  EXPECT_EQ(patches[22].green, 191);
  EXPECT_EQ(patches[22].blue, 0);
  for (std::size_t i = 23; i < patches.size(); ++i) {
    EXPECT_EQ(patches[i].group, PatchGroup::ColorChecker);
  }
  // The published codes come through the round trip of BT.709 unchanged.
  EXPECT_EQ(patches[23].name, "Dark skin");
  EXPECT_EQ(std::tie(patches[23].red, patches[23].green, patches[23].blue),
            std::make_tuple(115, 82, 68));
  EXPECT_EQ(std::tie(patches[40].red, patches[40].green, patches[40].blue),
            std::make_tuple(8, 133, 161));
  EXPECT_EQ(std::tie(patches[46].red, patches[46].green, patches[46].blue),
            std::make_tuple(52, 52, 52));
}

// In every other standard the checker keeps its colour: the re-encoded codes aim at the same XYZ,
// apart from 8-bit rounding (one code step moves a dark patch by up to about ΔE00 0.8), except
// where a patch lies outside the standard's gamut.
TEST(VerificationPatches, CheckerShowsTheSameColourInEveryStandard) {
  const auto reference = VerificationPatches(ColorStandard::Bt709);
  for (int index = 1; index < kColorStandardCount; ++index) {
    const ColorStandard standard = *StandardFromIndex(index);
    SCOPED_TRACE(std::string(ColorSpaceName(ColorSpaceOf(standard))));
    const auto patches = VerificationPatches(standard);
    ASSERT_EQ(patches.size(), reference.size());
    int clipped = 0;
    for (std::size_t i = 23; i < patches.size(); ++i) {
      SCOPED_TRACE(std::string(patches[i].name));
      const double deltaE =
          Ciede2000(labOf(standard, patches[i]), labOf(ColorStandard::Bt709, reference[i])).deltaE;
      const bool atEdge = patches[i].red == 0 || patches[i].green == 0 || patches[i].blue == 0 ||
                          patches[i].red == 255 || patches[i].green == 255 ||
                          patches[i].blue == 255;
      if (deltaE > 1.0) {
        EXPECT_TRUE(atEdge) << "ΔE00 " << deltaE;
        ++clipped;
      }
    }
    EXPECT_LE(clipped, 2);
  }
}

}  // namespace
}  // namespace tintra
