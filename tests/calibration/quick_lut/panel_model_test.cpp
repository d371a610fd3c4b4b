#include "calibration/quick_lut/panel_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calibration/quick_lut/patch_plan.h"
#include "calibration/quick_lut/synthetic_panel.h"

namespace tintra {
namespace {

TEST(ToneResponse, FollowsAPowerCurveBetweenItsRampSteps) {
  std::vector<RampPoint> ramp;
  for (int code = 8; code < 255; code += 8)
    ramp.push_back({double(code), std::pow(code / 255.0, 2.4)});
  const auto tone = ToneResponse::Fit(ramp);
  ASSERT_TRUE(tone);
  for (double code = 1; code < 255; code += 3.7) {
    const double truth = std::pow(code / 255.0, 2.4);
    EXPECT_NEAR(tone->light(code), truth, 1e-4 + 2e-3 * truth) << code;
    // Round trip to a hundredth of a code wherever the curve is not flat.
    if (code > 4) {
      EXPECT_NEAR(tone->code(tone->light(code)), code, 0.01) << code;
    }
  }
  EXPECT_EQ(tone->light(0), 0.0);
  EXPECT_DOUBLE_EQ(tone->light(255), 1.0);
  EXPECT_DOUBLE_EQ(tone->light(300), 1.0);
  EXPECT_NEAR(tone->code(1.0), 255.0, 1e-9);
  EXPECT_NEAR(tone->code(0.0), 0.0, 1e-9);
}

TEST(ToneResponse, NoiseThatFallsIsPooledAndTooFewPointsGiveNone) {
  // The dark end of a noisy ramp dips: the curve still never falls.
  const std::vector<RampPoint> ramp = {{8, 0.004}, {16, 0.003}, {24, 0.006}, {32, 0.012},
                                       {128, 0.2}, {128, 0.22}, {200, 0.6}};
  const auto tone = ToneResponse::Fit(ramp);
  ASSERT_TRUE(tone);
  double previous = 0.0;
  for (double code = 0; code <= 255; code += 0.5) {
    EXPECT_GE(tone->light(code), previous - 1e-12) << code;
    previous = tone->light(code);
  }
  EXPECT_NEAR(tone->light(128), 0.21, 0.002);  // repeated codes are averaged

  EXPECT_FALSE(ToneResponse::Fit(std::vector<RampPoint>{{128, 0.2}}));
  EXPECT_FALSE(ToneResponse::Fit(std::vector<RampPoint>{{0, 0.0}, {255, 1.0}, {300, 1.0}}));
}

TEST(PanelModel, AdditivePanelIsReproducedAndKeepsItsCorrectionNearZero) {
  const SyntheticPanel panel;
  const auto readings = panel.read();
  const PanelModelFit fit = PanelModel::Fit(readings);
  ASSERT_TRUE(fit.model) << fit.problem;
  EXPECT_LT(WorstPredictionError(*fit.model, panel), 2e-3);
  const auto residuals = fit.model->residuals(readings);
  EXPECT_LT(residuals.additive, 1e-3);
  EXPECT_LE(residuals.corrected, residuals.additive + 1e-6);
}

TEST(PanelModel, ChannelsThatDoNotAddUpAreCorrected) {
  SyntheticPanel panel;
  panel.sag = 0.08;
  const auto readings = panel.read();
  const PanelModelFit fit = PanelModel::Fit(readings);
  ASSERT_TRUE(fit.model) << fit.problem;
  const auto residuals = fit.model->residuals(readings);
  EXPECT_GT(residuals.additive, 0.01);  // the sum of the ramps misses the mixtures by per cents
  EXPECT_LT(residuals.corrected, 2e-3);
  EXPECT_LT(WorstPredictionError(*fit.model, panel), 5e-3);
}

TEST(PanelModel, NoiseOfTheMeterStaysNoise) {
  const SyntheticPanel panel;  // additive: whatever the correction takes up is noise
  const PanelModelFit fit = PanelModel::Fit(panel.read(0.002));
  ASSERT_TRUE(fit.model) << fit.problem;
  EXPECT_LT(WorstPredictionError(*fit.model, panel), 1e-2);
}

TEST(PanelModel, ReadingsThatCannotMakeAModelSayWhy) {
  const SyntheticPanel panel;
  const auto complete = panel.read();
  auto without = [&](auto drop) {
    std::vector<PatchReading> kept;
    for (const PatchReading& r : complete)
      if (!drop(r)) kept.push_back(r);
    return kept;
  };
  struct Case {
    const char* name;
    std::vector<PatchReading> readings;
    const char* problem;
  };
  SyntheticPanel flatBlue = panel;
  flatBlue.primaries[2] = {0, 0, 0};
  SyntheticPanel twoPrimaries = panel;
  twoPrimaries.primaries[2] = {62.0, 29.0, 0.75};  // half the red: no third direction
  const std::vector<Case> cases = {
      {"no black", without([](const PatchReading& r) {
         return r.code == PanelCode{0, 0, 0};
       }),
       "no reading of black"},
      {"no full green", without([](const PatchReading& r) {
         return r.code == PanelCode{0, 255, 0};
       }),
       "no reading of full green"},
      {"no red ramp", without([](const PatchReading& r) {
         return r.code[0] > 0 && r.code[0] < 255 && r.code[1] == 0 && r.code[2] == 0;
       }),
       "too few readings of the red ramp"},
      {"dead blue", flatBlue.read(), "full blue gives no light"},
      {"collinear", twoPrimaries.read(), "the three primaries do not span a colour space"},
  };
  for (const Case& c : cases) {
    const PanelModelFit fit = PanelModel::Fit(c.readings);
    EXPECT_FALSE(fit.model) << c.name;
    EXPECT_EQ(fit.problem, c.problem) << c.name;
  }
}

TEST(PanelModel, ReadingsThatAreNotNumbersAreLeftOut) {
  const SyntheticPanel panel;
  auto readings = panel.read();
  readings.push_back({{100, 100, 100}, {NAN, 1.0, 1.0}});
  const PanelModelFit fit = PanelModel::Fit(readings);
  ASSERT_TRUE(fit.model) << fit.problem;
  EXPECT_LT(WorstPredictionError(*fit.model, panel), 2e-3);
}

}  // namespace
}  // namespace tintra
