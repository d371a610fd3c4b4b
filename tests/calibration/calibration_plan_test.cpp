#include "calibration/calibration_plan.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

struct PlanCase {
  const char* name;
  CalibrationChoices choices;
  FirstCalibration first;
  std::int32_t total;
};

TEST(CalibrationPlan, FirstProcedureAndTotal) {
  using enum FirstCalibration;
  const PlanCase cases[] = {
      // Three rows, three colour spaces, gamma with "Step" 32 and two colour spaces.
      {"everything", {true, 3, true, 32, true, 2, 3}, ColorTemperature, 3 * 5 + 4 * 34 + 2 * 4913},
      {"gamma first", {false, 3, true, 16, true, 1, 0}, Gamma, 4 * 18 + 4913},
      {"colour space only", {false, 3, false, 32, true, 1, 0}, ColorSpace, 4913},
      // Ticked rows count even when the white points are not calibrated.
      {"rows alone", {false, 2, false, 32, false, 0, 5}, ColorTemperature, 5 * 4},
      {"nothing", {false, 3, false, 32, false, 0, 0}, ColorTemperature, 0},
      {"no white row", {true, 3, false, 32, false, 0, 0}, ColorTemperature, 0},
  };
  for (const auto& c : cases) {
    const CalibrationPlan plan = PlanColorCalibration(c.choices);
    EXPECT_EQ(plan.first, c.first) << c.name;
    EXPECT_EQ(plan.progressTotal, c.total) << c.name;
  }
  EXPECT_EQ(PlanColorCalibration(cases[0].choices).progressTotal, 9977);
}

}  // namespace
}  // namespace tintra
