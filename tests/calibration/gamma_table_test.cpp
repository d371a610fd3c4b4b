// The gamma table from a measured ramp: the fit, the interpolation and the repairs.
#include "calibration/gamma_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration/gamma_remeasurement.h"

namespace tintra {
namespace {

// Points 0…n of a ramp whose point i is code i·256/n − 1 at `peak` · (code/255)^gamma.
std::vector<double> powerRamp(int n, double gamma, double peak) {
  std::vector<double> points(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i)
    points[static_cast<std::size_t>(i)] = peak * std::pow((i * 256 / n - 1) / 255.0, gamma);
  return points;
}

TEST(GammaTable, FitsAPowerCurveAndInterpolatesFromBlack) {
  for (const int n : {16, 32, 64, 128, 256}) {
    SCOPED_TRACE(n);
    const auto points = powerRamp(n, 2.4, 120.0);
    const GammaTableResult result = ComputeGammaTable(points, n);
    // Weighted by luminance the fit is dominated by the bright end, where ln code is exact.
    EXPECT_NEAR(result.gamma, 2.4, 0.02);
    EXPECT_EQ(result.scale, 1.0);
    EXPECT_EQ(result.table[0], 0);
    EXPECT_EQ(result.table[255], 12000);
    const int s = 256 / n;
    // Where the ramp rises by more than 0.01 cd/m² a code, nothing is repaired and the measured
    // codes hold their points (the dark end of a pure power law rises slower and is raised).
    for (int i = 1; i <= n; ++i) {
      if (points[i] < 1.0) continue;
      EXPECT_NEAR(result.table[static_cast<std::size_t>(i * s - 1)], 100 * points[i], 0.5);
    }
    for (const int j : result.repaired) EXPECT_LT(j, 40);
  }
  // N = 16: the codes between 15 and 31 lie on the straight line between their points.
  const auto ramp = powerRamp(16, 2.2, 120.0);
  const GammaTableResult r16 = ComputeGammaTable(ramp, 16);
  for (int u = 1; u <= 16; ++u) {
    const double expected = std::trunc(100 * (u * ramp[2] + (16 - u) * ramp[1]) / 16 + 0.5);
    EXPECT_EQ(r16.table[static_cast<std::size_t>(15 + u)], expected) << u;
  }
}

TEST(GammaTable, RepairsFlatAndFallingStretches) {
  // A crushed black: the first four points read alike; one bright point dips.
  std::vector<double> points = {0.0,  0.3,  0.3,  0.3,  0.3,  2.0,  4.0,  8.0,  7.9,
                                14.0, 20.0, 30.0, 42.0, 56.0, 70.0, 90.0, 120.0};
  const GammaTableResult result = ComputeGammaTable(points, 16);
  for (int j = 0; j < 255; ++j) EXPECT_LT(result.table[j], result.table[j + 1]) << j;
  EXPECT_FALSE(result.repaired.empty());
  for (std::size_t k = 1; k < result.repaired.size(); ++k)
    EXPECT_LT(result.repaired[k - 1], result.repaired[k]);
  EXPECT_EQ(result.scale, 1.0);
  EXPECT_EQ(result.table[255], 12000);

  // Luminances below 10⁻⁵ enter the fit as e⁻⁵ and leave zeros that are raised one by one.
  std::vector<double> dark(17, 0.0);
  const GammaTableResult flat = ComputeGammaTable(dark, 16);
  EXPECT_EQ(flat.repaired.size(), 255u);
  EXPECT_EQ(flat.table[255], 255);
  EXPECT_FALSE(std::isnan(flat.gamma));
}

// A white beyond 655.35 cd/m² scales the whole table down, so its shape (what the monitor takes
// from it) is the ramp's: cut off at the top instead, the brightest greys would come out flat.
TEST(GammaTable, ScalesABrightRampDownToFitItsWhite) {
  for (const double peak : {655.35, 700.0, 1000.0, 3000.0}) {
    SCOPED_TRACE(peak);
    const auto points = powerRamp(32, 2.2, peak);
    const GammaTableResult result = ComputeGammaTable(points, 32);
    EXPECT_NEAR(result.scale, std::min(1.0, 655.35 / peak), 1e-9);
    EXPECT_NEAR(result.gamma, ComputeGammaTable(powerRamp(32, 2.2, 120.0), 32).gamma, 1e-9);
    EXPECT_EQ(result.table[255], 65535);
    for (int i = 8; i <= 32; ++i) {
      const auto code = static_cast<std::size_t>(i * 8 - 1);
      EXPECT_NEAR(result.table[code], 65535 * std::pow(code / 255.0, 2.2), 0.5) << code;
    }
    for (int j = 0; j < 255; ++j) ASSERT_LT(result.table[j], result.table[j + 1]) << j;
  }
}

TEST(GammaOffset, StepsOfAQuarterHundredthOpenBelowClosedAbove) {
  struct Case {
    double difference;
    int step;
  };
  const Case cases[] = {
      {0.0, 0},      {0.0125, 0},   {0.0126, 1},   {-0.0125, -1}, {-0.0124, 0},
      {0.0375, 1},   {0.0376, 2},   {0.1875, 7},   {0.1876, 8},   {0.5, 8},
      {-0.1875, -8}, {-0.1874, -7}, {-0.1625, -7}, {-2.0, -8},
  };
  for (const auto& c : cases) EXPECT_EQ(GammaOffsetStep(c.difference), c.step) << c.difference;
}

}  // namespace
}  // namespace tintra
