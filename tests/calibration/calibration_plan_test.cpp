#include "calibration/calibration_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "calibration/quick_lut/quick_lut_calibration.h"

namespace tintra {
namespace {

struct PlanCase {
  const char* name;
  CalibrationChoices choices;
  std::vector<CalibrationStage> stages;
  std::int32_t total;
};

// Choices in order: white point, its colour spaces, gamma, its levels, colour space, its count,
// ticked rows, quick, regamma after calibration.
TEST(CalibrationPlan, StagesInOrderAndWhatTheyStep) {
  using enum CalibrationStage;
  const PlanCase cases[] = {
      // Three rows in four colour spaces, 32 grey levels in four, two tables.
      {"everything",
       {true, 3, true, 32, true, 2, 3},
       {WhitePoint, Gamma, ColorSpace},
       3 * 4 + 4 * 34 + 2 * 4913},
      {"quick tables",
       {true, 0, false, 32, true, 2, 1, true},
       {WhitePoint, QuickLut},
       1 + QuickLutProgressTotal(2)},
      {"gamma first", {false, 3, true, 16, true, 1, 0}, {Gamma, ColorSpace}, 4 * 18 + 4913},
      {"colour space only", {false, 3, false, 32, true, 1, 0}, {ColorSpace}, 4913},
      // Rows alone, or "Color Space" with no standard: the white point stands in.
      {"rows alone", {false, 2, false, 32, false, 0, 5}, {WhitePoint}, 5 * 3},
      {"native table alone", {false, 0, false, 32, true, 0, 2}, {ColorSpace}, 2},
      {"native table with white", {true, 0, false, 32, true, 0, 2}, {WhitePoint}, 2},
      // Rows ticked for a run that does not calibrate the white point count nothing.
      {"gamma with rows", {false, 1, true, 16, false, 0, 4}, {Gamma}, 2 * 18},
      {"regamma after white",
       {true, 0, false, 32, false, 0, 1, false, true},
       {WhitePoint, GammaRemeasurement},
       1 + 16},
      {"regamma before tables",
       {false, 0, true, 16, true, 1, 0, false, true},
       {Gamma, GammaRemeasurement, ColorSpace},
       18 + 16 + 4913},
      {"no regamma after tables alone",
       {false, 0, false, 16, true, 1, 0, false, true},
       {ColorSpace},
       4913},
      {"nothing", {false, 3, false, 32, false, 0, 0}, {}, 0},
      {"no white row", {true, 3, false, 32, false, 0, 0, false, true}, {}, 0},
  };
  for (const auto& c : cases) {
    const CalibrationPlan plan = PlanColorCalibration(c.choices);
    EXPECT_EQ(plan.stages, c.stages) << c.name;
    EXPECT_EQ(plan.progressTotal, c.total) << c.name;
  }
}

TEST(CalibrationPlan, ARunMovesThroughItsStagesOnce) {
  using enum CalibrationStage;
  CalibrationRun run{{WhitePoint, Gamma}, 0};
  EXPECT_FALSE(run.complete());
  EXPECT_EQ(run.completeStage(), Gamma);
  EXPECT_TRUE(run.completedStage(WhitePoint));
  EXPECT_FALSE(run.completedStage(Gamma));
  EXPECT_EQ(run.completeStage(), std::nullopt);
  EXPECT_TRUE(run.complete());
  EXPECT_EQ(run.completeStage(), std::nullopt);
  EXPECT_TRUE(run.complete());
  EXPECT_FALSE(CalibrationRun{}.complete());
}

}  // namespace
}  // namespace tintra
