// Whether an accepted white is on its target, case by case.
#include "calibration/white_row_reach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tintra {
namespace {

TEST(WhiteRowReach, ChromaticityWithinADistanceAndLuminanceWithinThreeSteps) {
  struct Case {
    const char* name;
    double du, dv;  // off the target in u', v'
    double dY;      // the search's last luminance error, gain steps
    bool reached;
  };
  const Case cases[] = {
      {"on target", 0.0, 0.0, 0.0, true},
      {"just inside along u'", 0.0029, 0.0, 0.0, true},
      {"0.003 off along the diagonal", 0.0022, -0.0022, 0.0, false},
      {"3200 K taken at 5100 K", -0.047, -0.015, 19.4, false},
      {"dY of exactly 3", 0.0, 0.0, -3.0, true},
      {"a row the monitor never dimmed", 0.001, 0.0, -32.0, false},
      {"no reading", std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, false},
  };
  constexpr double u = 0.1978, v = 0.4683;  // D65
  for (const auto& c : cases) {
    const WhiteRowReach reach = JudgeWhiteRow(u + c.du, v + c.dv, u, v, c.dY);
    EXPECT_EQ(reach.reached, c.reached) << c.name;
    if (!std::isnan(c.du)) {
      EXPECT_NEAR(reach.chromaticityError, std::hypot(c.du, c.dv), 1e-12) << c.name;
    }
  }
}

}  // namespace
}  // namespace tintra
