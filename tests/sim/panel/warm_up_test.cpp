// What sets one panel apart: gains that scale the drive, the warm-up after switch-on, and the
// bright and crushed-black units.
#include <gtest/gtest.h>

#include <cmath>

#include "color/colorimetry.h"
#include "platform/virtual_event_loop.h"
#include "sim/panel/panel.h"
#include "sim/panel/panel_physics.h"

namespace tintra::sim {
namespace {

constexpr Millis kMinute = 60'000;

TEST(PanelGains, LightFollowsAGainToThePowerOfTheToneResponse) {
  VirtualEventLoop loop;
  Panel panel(loop, 1, PanelTraits{.coldStart = false});
  panel.setColorProcessingDisabled(true);
  panel.drawFullField(255, 0, 0);
  panel.setNativeGains({0, 255, 255});
  const double black = panel.steadyLight().Y;
  panel.setNativeGains({255, 255, 255});
  const double full = panel.steadyLight().Y - black;
  for (const int gain : {32, 96, 160, 224}) {
    panel.setNativeGains({static_cast<std::uint8_t>(gain), 255, 255});
    EXPECT_NEAR((panel.steadyLight().Y - black) / full, SubpixelLight(0, gain / 255.0), 1e-9)
        << gain;
  }
  // Half the gain leaves about a fifth of the light, not half.
  panel.setNativeGains({128, 255, 255});
  EXPECT_NEAR((panel.steadyLight().Y - black) / full, 0.2, 0.03);
}

TEST(PanelWarmUp, LightAndWhiteSettleOverTheFirstHalfHourAsTheSeedSays) {
  VirtualEventLoop loop;
  Panel cold(loop, 7), twin(loop, 7), other(loop, 8);
  Panel warm(loop, 7, PanelTraits{.coldStart = false});
  for (Panel* p : {&cold, &twin, &other, &warm}) p->drawFullField(255, 255, 255);
  auto white = [](const Panel& p) {
    const Xyz light = p.steadyLight();
    return ComputeColorimetry(light.X, light.Y, light.Z);
  };
  const auto start = white(cold);
  const double warmLuminance = white(warm).Y;
  EXPECT_LT(start.Y, 0.975 * warmLuminance);
  EXPECT_GT(start.Y, 0.90 * warmLuminance);
  double previous = start.Y;
  for (int minute = 2; minute <= 30; minute += 2) {
    loop.runFor(2 * kMinute);
    EXPECT_GT(white(cold).Y, previous) << minute;
    previous = white(cold).Y;
    EXPECT_EQ(white(twin).Y, white(cold).Y);
    EXPECT_NE(white(other).Y, white(cold).Y);
  }
  EXPECT_NEAR(previous, warmLuminance, 0.015 * warmLuminance);
  EXPECT_EQ(white(warm).Y, warmLuminance);
  // The white moves by a visible amount on the way.
  const auto settled = white(cold);
  EXPECT_GT(std::hypot(settled.uPrime - start.uPrime, settled.vPrime - start.vPrime), 0.0005);

  // A cold cell's greys are darker: the grey response steepens, then relaxes.
  Panel fresh(loop, 7);
  auto midGrey = [](Panel& p) {
    p.drawFullField(128, 128, 128);
    const double mid = p.steadyLight().Y;
    p.drawFullField(255, 255, 255);
    return mid / p.steadyLight().Y;
  };
  const double coldMid = midGrey(fresh);
  loop.runFor(40 * kMinute);
  EXPECT_GT(std::log(coldMid) / std::log(midGrey(fresh)), 1.01);
}

TEST(PanelTraits, BrightAndCrushedBlackUnits) {
  VirtualEventLoop loop;
  PanelTraits traits;
  ASSERT_TRUE(ApplyPanelTrait("bright", traits));
  ASSERT_TRUE(ApplyPanelTrait("crushed-black", traits));
  ASSERT_TRUE(ApplyPanelTrait("warm", traits));
  EXPECT_FALSE(ApplyPanelTrait("shiny", traits));
  Panel panel(loop, 1, traits);
  panel.setBacklight(90);
  panel.measureGammaOf(0);
  panel.drawFullField(255, 255, 255);
  EXPECT_GT(panel.steadyLight().Y, 655.35);  // more than a gamma table entry holds
  panel.drawFullField(0, 0, 0);
  const double black = panel.steadyLight().Y;
  for (int code = 1; code <= 12; ++code) {
    panel.drawFullField(code, code, code);
    EXPECT_EQ(panel.steadyLight().Y, black) << code;
  }
  panel.drawFullField(24, 24, 24);
  EXPECT_GT(panel.steadyLight().Y, black);
}

}  // namespace
}  // namespace tintra::sim
