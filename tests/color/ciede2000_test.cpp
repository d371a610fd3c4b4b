// CIELAB, CIEDE2000 with its chromatic part, and the Δuv between two chromaticities.
#include "color/ciede2000.h"

#include <gtest/gtest.h>

#include "color/chromaticity.h"
#include "color/cielab.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;
using test::Tolerance;

// The 34 pairs of Sharma, Wu and Dalal (2005), table 1: L*a*b* of both colours and ΔE00 to four
// decimals. They cover hue angles either side of 0°/360° and 180°, neutral colours and the blue
// region where the rotation term matters.
struct SharmaPair {
  Lab first;
  Lab second;
  double deltaE;
};
constexpr SharmaPair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000, MatchesThePublishedTestDataBothWaysRound) {
  constexpr Tolerance kFourDecimals{1e-4, 0.0};
  for (std::size_t i = 0; i < std::size(kSharmaPairs); ++i) {
    const SharmaPair& pair = kSharmaPairs[i];
    SCOPED_TRACE("pair " + std::to_string(i + 1));
    EXPECT_TRUE(IsClose(Ciede2000(pair.first, pair.second).deltaE, pair.deltaE, kFourDecimals));
    EXPECT_TRUE(IsClose(Ciede2000(pair.second, pair.first).deltaE, pair.deltaE, kFourDecimals));
  }
}

TEST(Ciede2000, ChromaticPartLeavesLightnessOut) {
  constexpr Tolerance kTight{1e-12, 0.0};
  // Two greys of different lightness: all of ΔE00 is lightness, none of it grey balance.
  const Ciede2000Difference greys = Ciede2000({40.0, 0.0, 0.0}, {60.0, 0.0, 0.0});
  EXPECT_GT(greys.deltaE, 10.0);
  EXPECT_TRUE(IsClose(greys.deltaC, 0.0, kTight));
  // A tinted grey at the same lightness: all of ΔE00 is chromatic.
  const Ciede2000Difference tint = Ciede2000({50.0, 0.0, 0.0}, {50.0, -1.0, 2.0});
  EXPECT_TRUE(IsClose(tint.deltaC, tint.deltaE, kTight));
  // Both at once: the parts add in quadrature, so the chromatic part is the smaller.
  const Ciede2000Difference both = Ciede2000({50.0, 0.0, 0.0}, {55.0, -1.0, 2.0});
  EXPECT_TRUE(IsClose(both.deltaC, 2.3669, {1e-4, 0.0}));
  EXPECT_LT(both.deltaC, both.deltaE);
}

TEST(LabFromXyz, PlacesColoursAgainstTheirWhite) {
  constexpr Tristimulus kD65{0.95047, 1.0, 1.08883};
  constexpr Tolerance kLab{1e-3, 0.0};
  struct Case {
    const char* name;
    Tristimulus sample;
    Tristimulus white;
    Lab expected;
  };
  const Case cases[] = {
      {"the white itself", kD65, kD65, {100.0, 0.0, 0.0}},
      {"only ratios to the white count",
       {95.047, 100.0, 108.883},
       {95.047, 100.0, 108.883},
       {100.0, 0.0, 0.0}},
      {"BT.709 red", {0.412456, 0.212673, 0.019334}, kD65, {53.2408, 80.0925, 67.2032}},
      // Below (6/29)³ the linear segment: L* = (29/3)³·Y/Yn.
      {"near black", {0.00095047, 0.001, 0.00108883}, kD65, {0.903296, 0.0, 0.0}},
      {"black", {0.0, 0.0, 0.0}, kD65, {0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lab lab = LabFromXyz(c.sample, c.white);
    EXPECT_TRUE(IsClose(lab.L, c.expected.L, kLab));
    EXPECT_TRUE(IsClose(lab.a, c.expected.a, kLab));
    EXPECT_TRUE(IsClose(lab.b, c.expected.b, kLab));
  }
}

TEST(TristimulusFromXyY, InvertsChromaticity) {
  const Tristimulus t = TristimulusFromXyY(0.3127, 0.3290, 100.0);
  EXPECT_TRUE(IsClose(t.X, 95.0456, {1e-4, 0.0}));
  EXPECT_EQ(t.Y, 100.0);
  EXPECT_TRUE(IsClose(t.Z, 108.9058, {1e-4, 0.0}));
  const Tristimulus black = TristimulusFromXyY(0.3, 0.0, 50.0);
  EXPECT_EQ(black.X + black.Y + black.Z, 0.0);
}

TEST(UvDistance, IsTheDistanceInTheCie1960Plane) {
  // D65 (u 0.19783, v 0.31221) and illuminant A (u 0.25597, v 0.34954).
  EXPECT_TRUE(IsClose(UvDistance({0.3127, 0.3290}, {0.44757, 0.40745}), 0.069094, {2e-5, 0.0}));
  EXPECT_EQ(UvDistance({0.3127, 0.3290}, {0.3127, 0.3290}), 0.0);
}

}  // namespace
}  // namespace tintra
