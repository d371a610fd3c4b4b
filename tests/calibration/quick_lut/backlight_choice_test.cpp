#include "calibration/quick_lut/backlight_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintra {
namespace {

// A panel whose white at backlight level L is peak × (floor + (1 − floor) L / 100).
struct DimmablePanel {
  double peak;
  double floor;
  double whiteAt(int level) const { return peak * (floor + (1.0 - floor) * level / 100.0); }
};

struct ChoiceCase {
  const char* name;
  DimmablePanel panel;
  double aimY;
  bool keepsFull;  // no brighter than the aim: full backlight kept
};

class BacklightChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// From full backlight, a few reads find a level whose white sits within the window just above
// the aim; a panel dimmer than the aim stays at full.
TEST_P(BacklightChoiceTest, WhiteEndsJustAboveTheAim) {
  const ChoiceCase& c = GetParam();
  std::vector<BacklightTry> tries{{kBacklightFull, c.panel.whiteAt(kBacklightFull)}};
  BacklightStep step = NextBacklight(tries, c.aimY);
  while (!step.chosen) {
    ASSERT_LT(static_cast<int>(tries.size()), kBacklightTries) << c.name;
    tries.push_back({step.level, c.panel.whiteAt(step.level)});
    step = NextBacklight(tries, c.aimY);
  }
  if (c.keepsFull) {
    EXPECT_EQ(step.level, kBacklightFull) << c.name;
    EXPECT_EQ(tries.size(), 1u) << c.name;
    return;
  }
  EXPECT_LE(tries.size(), 4u) << c.name;
  const double white = c.panel.whiteAt(step.level);
  EXPECT_GE(white, 0.975 * c.aimY) << c.name;
  EXPECT_LE(white, 1.04 * c.aimY) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Panels, BacklightChoiceTest,
                         ::testing::Values(ChoiceCase{"bright", {1000.0, 0.05}, 125.0, false},
                                           ChoiceCase{"ordinary", {450.0, 0.05}, 130.0, false},
                                           ChoiceCase{"no floor", {450.0, 0.0}, 416.0, false},
                                           ChoiceCase{"dimmer", {380.0, 0.05}, 416.0, true}),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// A panel whose levels barely change its light ends on the dimmest level read, not in a loop.
TEST(BacklightChoice, StopsOnTheBestLevelWhenTheLightWillNotFollow) {
  const auto whiteAt = [](int level) { return 300.0 - 0.1 * (100 - level); };
  std::vector<BacklightTry> tries{{100, whiteAt(100)}};
  BacklightStep step = NextBacklight(tries, 120.0);
  while (!step.chosen) {
    ASSERT_LT(static_cast<int>(tries.size()), kBacklightTries);
    tries.push_back({step.level, whiteAt(step.level)});
    step = NextBacklight(tries, 120.0);
  }
  for (const BacklightTry& t : tries) EXPECT_LE(whiteAt(step.level), t.whiteY);
}

// White of the native primaries' own chromaticity keeps all of it; a white off towards one
// primary keeps less.
TEST(BacklightChoice, TargetWhiteShareOfTheNativeWhite) {
  const std::array<PanelXyz, 3> primaries{
      {{124.0, 58.0, 1.5}, {82.0, 215.0, 28.0}, {46.0, 27.0, 268.0}}};
  const PanelXyz native{252.0, 300.0, 297.5};
  EXPECT_NEAR(TargetWhiteShare(primaries, native), 1.0, 1e-9);
  const PanelXyz bluer{252.0, 300.0, 400.0};
  const double share = TargetWhiteShare(primaries, bluer);
  EXPECT_LT(share, 0.95);
  EXPECT_GT(share, 0.5);
}

}  // namespace
}  // namespace tintra
