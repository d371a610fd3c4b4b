// Fitting a power law to a measured grey ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "color/gamma_fit.h"
#include "color/tolerance.h"

namespace tintra {
namespace {

using test::IsClose;

struct Ramp {
  std::vector<double> levels;
  std::vector<double> luminances;
};

// `count` levels spread over 0…255, luminance = scale · level^gamma.
Ramp powerRamp(std::size_t count, double gamma, double scale) {
  Ramp ramp;
  for (std::size_t k = 0; k < count; ++k) {
    const double level = 255.0 * static_cast<double>(k) / static_cast<double>(count - 1);
    ramp.levels.push_back(level);
    ramp.luminances.push_back(scale * std::pow(level, gamma));
  }
  return ramp;
}

TEST(FitGamma, RecoversAPurePowerCurve) {
  struct Case {
    const char* name;
    std::size_t count;
    double gamma, scale;
  };
  const Case cases[] = {
      {"fewest points", 7, 2.4, 1.0},
      {"display in cd/m²", 17, 2.2, 120.0 / std::pow(255.0, 2.2)},
      // A whole ramp of every code: no point is dropped, however many there are.
      {"long ramp", 256, 2.35, 0.002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ramp ramp = powerRamp(c.count, c.gamma, c.scale);
    const std::optional<GammaFit> fit = FitGamma(ramp.levels, ramp.luminances);
    ASSERT_TRUE(fit.has_value());
    EXPECT_TRUE(IsClose(fit->gamma, c.gamma, {1e-9, 0.0}));
    EXPECT_TRUE(IsClose(fit->scale, c.scale, {0.0, 1e-8}));
  }
}

// A curve of 2.2 gives scaleAt22 = scale; of another gamma, the 2.2 curve through the same
// weighted centre.
TEST(FitGamma, GivesTheScaleOfThe22ReferenceCurve) {
  const Ramp ramp = powerRamp(20, 2.2, 3e-3);
  const std::optional<GammaFit> fit = FitGamma(ramp.levels, ramp.luminances);
  ASSERT_TRUE(fit.has_value());
  EXPECT_TRUE(IsClose(fit->scaleAt22, 3e-3, {0.0, 1e-8}));
}

// Points beyond five hundred change the result only if all of them are used.
TEST(FitGamma, UsesEveryPointOfALongCurve) {
  Ramp ramp = powerRamp(600, 2.2, 1.0);
  for (std::size_t k = 500; k < 600; ++k) ramp.luminances[k] *= 1.5;
  const std::optional<GammaFit> all = FitGamma(ramp.levels, ramp.luminances);
  ramp.levels.resize(500);
  ramp.luminances.resize(500);
  const std::optional<GammaFit> first500 = FitGamma(ramp.levels, ramp.luminances);
  ASSERT_TRUE(all.has_value() && first500.has_value());
  EXPECT_TRUE(IsClose(first500->gamma, 2.2, {1e-9, 0.0}));
  EXPECT_GT(std::abs(all->gamma - 2.2), 0.01);
}

TEST(FitGamma, RefusesCurvesWithoutASlope) {
  struct Case {
    const char* name;
    Ramp ramp;
  };
  const Case cases[] = {
      {"six points", powerRamp(6, 2.4, 1.0)},
      {"one level repeated", {std::vector<double>(10, 128.0), std::vector<double>(10, 20.0)}},
      {"levels below the floor", {std::vector<double>(10, 0.0), std::vector<double>(10, 1.0)}},
      {"spans of unequal length",
       {std::vector<double>(10, 1.0), std::vector<double>(powerRamp(6, 2.2, 1).luminances)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(FitGamma(c.ramp.levels, c.ramp.luminances).has_value());
  }
}

}  // namespace
}  // namespace tintra
