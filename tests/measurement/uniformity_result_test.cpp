// A uniformity result from readings: deviations from the centre, ΔE00 and the verdict.
#include "measurement/uniformity_result.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/chromaticity.h"

namespace tintra {
namespace {

constexpr double kD65x = 0.3127;
constexpr double kD65y = 0.3290;

UniformityReading readingOf(int position, int level, double x, double y, double lv) {
  UniformityReading r{position, level, {}};
  r.reading.SetFromChromaticity(x, y, lv);
  return r;
}

struct Case {
  const char* name;
  double x, y, lvRatio;  // the corner's reading, against a D65 centre at 200 cd/m²
  double deviation;      // expected, per cent
  double deltaE2000;     // expected, with its tolerance below
  double tolerance;
  bool pass;
};

const Case kCases[] = {
    {"the same as the centre", kD65x, kD65y, 1.0, 0.0, 0.0, 1e-9, true},
    // A pure luminance drop: ΔL* = 100 − L*(0.9) = 4.003, S_L = 1.717 at L̄ = 98.0.
    {"10 % darker", kD65x, kD65y, 0.9, -10.0, 2.332, 0.002, true},
    {"12 % darker", kD65x, kD65y, 0.88, -12.0, 2.83, 0.02, false},
    {"5 % brighter", kD65x, kD65y, 1.05, 5.0, 1.079, 0.003, true},
    {"greenish, far past the limit", 0.3027, 0.3490, 1.0, 0.0, 15.2, 0.5, false},
};

TEST(UniformityResult, CornerAgainstTheCentre) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<UniformityReading> readings{readingOf(0, 100, kD65x, kD65y, 200.0),
                                                  readingOf(4, 100, c.x, c.y, 200.0 * c.lvRatio)};
    const UniformityResult result = EvaluateUniformity(readings, {100}, {});
    const auto corner = result.at(4, 100);
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->luminanceDeviation, c.deviation, 1e-6);
    EXPECT_NEAR(corner->deltaE2000, c.deltaE2000, c.tolerance);
    EXPECT_EQ(corner->pass, c.pass);
    EXPECT_EQ(result.pass(), c.pass);
    const auto uv = ChromaticityToUcs(c.x, c.y);
    const auto centreUv = ChromaticityToUcs(kD65x, kD65y);
    EXPECT_NEAR(corner->deltaUv, std::hypot(uv.u - centreUv.u, uv.vPrime - centreUv.vPrime), 1e-9);
  }
}

TEST(UniformityResult, TolerancesAreSettable) {
  const std::vector<UniformityReading> readings{readingOf(0, 100, kD65x, kD65y, 200.0),
                                                readingOf(2, 100, kD65x, kD65y, 186.0)};
  EXPECT_TRUE(EvaluateUniformity(readings, {100}, {}).pass());
  const UniformityResult strict =
      EvaluateUniformity(readings, {100}, {.maxDeltaE2000 = 1.0, .maxLuminanceDeviation = 5.0});
  EXPECT_FALSE(strict.pass());
  EXPECT_EQ(strict.failures(), 1);
  EXPECT_FALSE(strict.at(2, 100)->recommended);
}

TEST(UniformityResult, GreysAreSeenAgainstTheCentresWhite) {
  // At 50 % the grey's ΔE00 comes from L* about 76 against the 100 % white, not from 100.
  const std::vector<UniformityReading> readings{
      readingOf(0, 100, kD65x, kD65y, 200.0), readingOf(0, 50, kD65x, kD65y, 44.0),
      readingOf(1, 100, kD65x, kD65y, 180.0), readingOf(1, 50, kD65x, kD65y, 39.6)};
  const UniformityResult result = EvaluateUniformity(readings, {100, 50}, {});
  EXPECT_EQ(result.measuredPositions, 2);
  EXPECT_NEAR(result.at(1, 50)->luminanceDeviation, -10.0, 1e-6);
  EXPECT_GT(result.at(1, 50)->deltaE2000, result.at(1, 100)->deltaE2000);
}

TEST(UniformityResult, PartialRuns) {
  // No centre at 50 %: that level has no results. Position 3 lacks its 50 % reading.
  const std::vector<UniformityReading> readings{readingOf(0, 100, kD65x, kD65y, 200.0),
                                                readingOf(3, 100, kD65x, kD65y, 190.0)};
  const UniformityResult result = EvaluateUniformity(readings, {100, 50}, {});
  EXPECT_EQ(result.positions.size(), 2u);
  EXPECT_EQ(result.measuredPositions, 0);
  EXPECT_FALSE(result.complete());
  EXPECT_FALSE(result.at(3, 50).has_value());
  EXPECT_FALSE(EvaluateUniformity({readingOf(0, 100, kD65x, kD65y, 200.0)}, {100}, {}).pass())
      << "the centre alone says nothing of the uniformity";
  EXPECT_TRUE(EvaluateUniformity({}, {100}, {}).positions.empty());
}

TEST(UniformityResult, MapCellsByPosition) {
  const std::vector<UniformityReading> readings{readingOf(0, 100, kD65x, kD65y, 200.0),
                                                readingOf(6, 100, kD65x, kD65y, 170.0)};
  const UniformityMap map = UniformityMapOf(EvaluateUniformity(readings, {100}, {}), 100);
  EXPECT_TRUE(map.cells[0].measured);
  EXPECT_TRUE(map.cells[6].measured);
  EXPECT_FALSE(map.cells[6].pass);
  EXPECT_NEAR(map.cells[6].luminanceDeviation, -15.0, 1e-6);
  EXPECT_FALSE(map.cells[1].measured);
  EXPECT_EQ(map.maxDeltaE2000, 4.0);
}

}  // namespace
}  // namespace tintra
