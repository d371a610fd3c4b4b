// The panel's falloff towards its edges and corners, and the probe that reads where the marker is.
#include "sim/panel/panel_uniformity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/colorimetry.h"
#include "platform/virtual_event_loop.h"
#include "sim/panel/panel.h"

namespace tintra::sim {
namespace {

constexpr int kCentre = 0;
constexpr int kEdgeMiddles[] = {1, 3, 5, 7};
constexpr int kCorners[] = {2, 4, 6, 8};

class PanelUniformityTest : public ::testing::Test {
 protected:
  // The full white the probe sees with the marker drawn at `place`.
  Xyz whiteAt(Panel& panel, int place) {
    panel.setMarker(place);
    panel.drawFullField(255, 255, 255);
    return panel.steadyLight();
  }
  static double uvDistance(const Xyz& a, const Xyz& b) {
    const auto ca = ComputeColorimetry(a.X, a.Y, a.Z);
    const auto cb = ComputeColorimetry(b.X, b.Y, b.Z);
    return std::hypot(ca.uPrime - cb.uPrime, ca.vPrime - cb.vPrime);
  }

  VirtualEventLoop loop;
};

TEST_F(PanelUniformityTest, AUniformPanelLooksTheSameEverywhere) {
  Panel panel(loop, 7, PanelTraits{.coldStart = false, .uniform = true});
  const Xyz centre = whiteAt(panel, kCentre);
  for (int place = 1; place < kScreenPlaceCount; ++place) {
    EXPECT_DOUBLE_EQ(whiteAt(panel, place).Y, centre.Y) << place;
    EXPECT_LT(uvDistance(whiteAt(panel, place), centre), 1e-12) << place;
  }
}

TEST_F(PanelUniformityTest, LightFallsOffTowardsTheEdgesAndMoreInTheCorners) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 42u, 1000u}) {
    Panel panel(loop, seed, PanelTraits{.coldStart = false});
    const Xyz centre = whiteAt(panel, kCentre);
    double worstEdge = 0.0;
    double mildestCorner = 1.0;
    double largestShift = 0.0;
    for (const int place : kEdgeMiddles) {
      const double fall = 1.0 - whiteAt(panel, place).Y / centre.Y;
      EXPECT_GT(fall, 0.01) << seed << " " << place;
      worstEdge = std::max(worstEdge, fall);
    }
    for (const int place : kCorners) {
      const Xyz light = whiteAt(panel, place);
      const double fall = 1.0 - light.Y / centre.Y;
      EXPECT_GT(fall, 0.04) << seed << " " << place;
      EXPECT_LT(fall, 0.16) << seed << " " << place;
      mildestCorner = std::min(mildestCorner, fall);
      largestShift = std::max(largestShift, uvDistance(light, centre));
    }
    EXPECT_LT(worstEdge, 0.09) << seed;
    // A slight tint, well inside what a proofing display may show (0.01 in u'v').
    EXPECT_GT(largestShift, 0.0002) << seed;
    EXPECT_LT(largestShift, 0.006) << seed;
  }
}

TEST_F(PanelUniformityTest, EachUnitHasItsOwnShading) {
  Panel first(loop, 1, PanelTraits{.coldStart = false});
  Panel second(loop, 2, PanelTraits{.coldStart = false});
  Panel again(loop, 1, PanelTraits{.coldStart = false});
  EXPECT_NE(whiteAt(first, 4).Y / whiteAt(first, 0).Y, whiteAt(second, 4).Y / whiteAt(second, 0).Y);
  EXPECT_DOUBLE_EQ(whiteAt(first, 4).Y, whiteAt(again, 4).Y);
}

TEST_F(PanelUniformityTest, TheProbeStaysWhereTheMarkerWasLastDrawn) {
  Panel panel(loop, 5, PanelTraits{.coldStart = false});
  EXPECT_EQ(panel.probePlace(), kCentre);
  const double corner = whiteAt(panel, 6).Y;
  panel.setMarker(10);  // hidden
  EXPECT_EQ(panel.marker(), -1);
  EXPECT_EQ(panel.probePlace(), 6);
  EXPECT_DOUBLE_EQ(panel.steadyLight().Y, corner);
  // A reading taken once the screen has settled shows the place's light within the noise.
  loop.runFor(2000);
  EXPECT_NEAR(panel.measure().Y / corner, 1.0, 0.01);
}

}  // namespace
}  // namespace tintra::sim
