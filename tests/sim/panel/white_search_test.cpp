// The panel answers a white-point search the way a calibration expects of a real monitor: the
// gains converge on reachable whites and saturate on an unreachable one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "color/chromaticity.h"
#include "color/colorimetry.h"
#include "color/temperature_chromaticity.h"
#include "platform/virtual_event_loop.h"
#include "sim/panel/panel.h"

namespace tintra::sim {
namespace {

// Gain steps per unit of u' and v' and per unit of the square-root luminance difference.
constexpr double kGainPerU = 400.0;
constexpr double kGainPerV = 700.0;
constexpr double kGainPerRootLuminance = 10.0;

int roundedAway(double value) {
  return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

struct SearchEnd {
  RgbGains gains;
  ColorMeasurement white;
  int iterations = 0;
  bool settled = false;  // the gains stopped changing
};

// Moves all three gains at once by amounts proportional to the chromaticity and luminance
// errors, one measurement per iteration, a red excess going to green and blue.
SearchEnd searchWhite(Panel& panel, VirtualEventLoop& loop, Chromaticity target, double luminance) {
  const auto goal = ChromaticityToUcs(target);
  SearchEnd end;
  end.gains = panel.whiteGains();
  for (; end.iterations < 60 && !end.settled; ++end.iterations) {
    loop.runFor(1000);
    const Xyz light = panel.measure();
    end.white = ComputeColorimetry(light.X, light.Y, light.Z);
    double dY = -kGainPerRootLuminance * (std::sqrt(end.white.Y) - std::sqrt(luminance));
    if (std::abs(dY) <= 1.0) dY = 0.0;
    const double du = end.white.uPrime - goal.u, dv = end.white.vPrime - goal.vPrime;
    int red = end.gains.red + roundedAway(dY - kGainPerU * du);
    int green = end.gains.green + roundedAway(dY + kGainPerU * du);
    int blue = end.gains.blue + roundedAway(dY + kGainPerV * dv);
    if (red > 255) {
      green += 255 - red;
      blue += 255 - red;
      red = 255;
    }
    const RgbGains next{static_cast<std::uint8_t>(std::clamp(red, 0, 255)),
                        static_cast<std::uint8_t>(std::clamp(green, 0, 255)),
                        static_cast<std::uint8_t>(std::clamp(blue, 0, 255))};
    end.settled = next == end.gains;
    end.gains = next;
    panel.setWhiteGains(next);
  }
  return end;
}

TEST(WhiteSearch, ConvergesOnReachableWhitesAndSaturatesOnAnUnreachableOne) {
  struct Case {
    std::uint16_t code;
    int kelvin;
    int colorSpace;
    int backlight;
    double luminance;
    bool reachable;
  };
  const Case cases[] = {
      {6500, 6500, 0, 80, 120.0, true},
      {9300, 9300, 1, 80, 120.0, true},
      {3200, 3200, 3, 80, 120.0, true},
      {7800, 7800, 2, 100, 400.0, true},
      // A cinema white is set up with the backlight down, as an operator would.
      {11000, 6302, 5, 30, 50.0, true},
      {5400, 5400, 6, 80, 400.0, false},  // beyond this panel at backlight 80
      {3200, 3200, 0, 80, 400.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kelvin << " K, " << c.luminance << " cd/m2");
    VirtualEventLoop loop;
    Panel panel(loop, 11);
    panel.setBacklight(c.backlight);
    panel.showColorSpace(c.colorSpace);
    panel.selectTemperature(0x8000 | c.code);
    panel.drawFullField(255, 255, 255);
    const auto target = *TemperatureChromaticity(c.kelvin);
    const SearchEnd end = searchWhite(panel, loop, target, c.luminance);
    const auto goal = ChromaticityToUcs(target);
    if (c.reachable) {
      EXPECT_TRUE(end.settled);
      EXPECT_LT(end.iterations, 30);
      EXPECT_NEAR(end.white.uPrime, goal.u, 0.0015);
      EXPECT_NEAR(end.white.vPrime, goal.vPrime, 0.0015);
      EXPECT_NEAR(end.white.Y, c.luminance, 0.03 * c.luminance);
    } else {
      EXPECT_EQ(end.gains.red, 255);
      EXPECT_LT(end.white.Y, 0.9 * c.luminance);
    }
  }
}

}  // namespace
}  // namespace tintra::sim
