// The colorimetric record of a measurement, target chromaticities and colour differences.
#include <gtest/gtest.h>

#include <limits>

#include "color/color_difference.h"
#include "color/colorimetry.h"
#include "color/planckian_table.h"
#include "color/temperature_chromaticity.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;
using test::Tolerance;

TEST(ComputeColorimetry, FillsTheRecordOfAReading) {
  // x 0.3127, y 0.3290 at 100 cd/m² (u 0.19783, v 0.31221).
  const ColorMeasurement m =
      ComputeColorimetry(0.3127 / 0.3290 * 100.0, 100.0, (1 - 0.3127 - 0.3290) / 0.3290 * 100.0);
  constexpr Tolerance kChromaticity{5e-5, 0.0};
  EXPECT_TRUE(IsClose(m.x, 0.3127, kChromaticity));
  EXPECT_TRUE(IsClose(m.y, 0.3290, kChromaticity));
  EXPECT_EQ(m.Y, 100.0);
  EXPECT_TRUE(IsClose(m.uPrime, 0.19783, kChromaticity));
  EXPECT_TRUE(IsClose(m.vPrime, 1.5 * 0.31221, kChromaticity));
  EXPECT_TRUE(IsClose(m.cct, 6504.24, {0.2, 0.0}));
  EXPECT_TRUE(IsClose(m.deltaUv, 0.0032, {5e-5, 0.0}));
  EXPECT_EQ(m.errorFlags, 0u);
}

TEST(ComputeColorimetry, FlagsInputItCannotUse) {
  struct Case {
    const char* name;
    double X, Y, Z;
    std::uint32_t flags;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"negative X", -1, 50, 50, kInvalidTristimulusFlag | kCctNotDeterminedFlag},
      {"not a number", 1, nan, 1, kInvalidTristimulusFlag | kCctNotDeterminedFlag},
      {"infinite", inf, 1, 1, kInvalidTristimulusFlag | kCctNotDeterminedFlag},
      {"black", 0, 0, 0, kCctNotDeterminedFlag},
      // Noise below 10⁻¹⁰ counts as 0, so a tiny negative value is not invalid.
      {"noise round black", -1e-11, 1e-11, 0, kCctNotDeterminedFlag},
      {"saturated red", 41.2456, 21.2673, 1.9334, kCctNotDeterminedFlag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColorMeasurement m = ComputeColorimetry(c.X, c.Y, c.Z);
    EXPECT_EQ(m.errorFlags, c.flags);
    EXPECT_EQ(m.cct, 0.0);
    EXPECT_EQ(m.deltaUv, 0.0);
    if (c.flags & kInvalidTristimulusFlag) {
      EXPECT_EQ(m.X, 0.0);
      EXPECT_EQ(m.Y, 0.0);
      EXPECT_EQ(m.Z, 0.0);
      EXPECT_EQ(m.x, 0.0);
      EXPECT_EQ(m.y, 0.0);
    }
  }
}

TEST(ColorimetryFromXyY, MatchesTheTristimulusEntryAndRejectsZeroY) {
  const ColorMeasurement fromXyY = ColorimetryFromXyY(0.3140, 0.3510, 48.0);
  const ColorMeasurement fromXyz =
      ComputeColorimetry(0.3140 * 48.0 / 0.3510, 48.0, (1 - 0.3140 - 0.3510) * 48.0 / 0.3510);
  EXPECT_TRUE(IsClose(fromXyY.x, 0.3140, {1e-12, 0.0}));
  EXPECT_TRUE(IsClose(fromXyY.cct, fromXyz.cct, {1e-6, 0.0}));
  EXPECT_TRUE(IsClose(fromXyY.cct, 6302.85, {0.2, 0.0}));

  const ColorMeasurement zeroY = ColorimetryFromXyY(0.3, 0.0, 100.0);
  EXPECT_EQ(zeroY.errorFlags, kInvalidTristimulusFlag | kCctNotDeterminedFlag);
  EXPECT_EQ(zeroY.X, 0.0);
  EXPECT_EQ(zeroY.Y, 0.0);
  EXPECT_EQ(zeroY.Z, 0.0);
  EXPECT_EQ(zeroY.x, 0.0);
  EXPECT_EQ(zeroY.y, 0.0);
}

TEST(TemperatureChromaticity, GivesTheTargetWhiteOfATemperature) {
  struct Case {
    const char* name;
    std::int32_t kelvin;
    bool found;
    double x, y;
  };
  const PlanckianRow& p3200 = PlanckianTable[2200];
  const Case cases[] = {
      // 6500 K aims at the video white, not the Planckian 0.313529922, 0.323632448.
      {"video white", 6500, true, 0.3128, 0.3290},
      {"D-Cinema white", 6302, true, 0.3140, 0.3510},
      {"Planckian", 3200, true, p3200.x, p3200.y},
      {"lowest", 1000, true, PlanckianTable.front().x, PlanckianTable.front().y},
      {"highest", 25000, true, PlanckianTable.back().x, PlanckianTable.back().y},
      {"below the table", 999, false, 0, 0},
      {"above the table", 25001, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Chromaticity> target = TemperatureChromaticity(c.kelvin);
    ASSERT_EQ(target.has_value(), c.found);
    if (!target) continue;
    EXPECT_EQ(target->x, c.x);
    EXPECT_EQ(target->y, c.y);
  }
}

TEST(ColorDifference, ScalesChromaticTermsByTheTargetLuminance) {
  struct Case {
    const char* name;
    UcsLuminance sample;
    UcsLuminance target;
    ColorDifferenceResult expected;
  };
  const Case cases[] = {
      {"identical", {0.2, 0.47, 80}, {0.2, 0.47, 80}, {0, 0, 0, 0}},
      // Δu* = 13·100·0.001 = 1.3, Δv* = 13·100·(−0.002) = −2.6.
      {"chromatic only", {0.201, 0.468, 100}, {0.2, 0.47, 100}, {1.3, -2.6, 0, 2.9068884}},
      // L = 116·(1/8)^(1/3) − 16 = 42.
      {"darker", {0.2, 0.47, 12.5}, {0.2, 0.47, 100}, {0, 0, -58, 58}},
  };
  constexpr Tolerance kTolerance{1e-9, 1e-7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColorDifferenceResult d = ColorDifference(c.sample, c.target);
    EXPECT_TRUE(IsClose(d.deltaUStar, c.expected.deltaUStar, kTolerance));
    EXPECT_TRUE(IsClose(d.deltaVStar, c.expected.deltaVStar, kTolerance));
    EXPECT_TRUE(IsClose(d.deltaLStar, c.expected.deltaLStar, kTolerance));
    EXPECT_TRUE(IsClose(d.deltaE, c.expected.deltaE, kTolerance));
  }
}

}  // namespace
}  // namespace tintra
