// The simulator's own colorimetric data, computed from published figures, against the program's
// tables: an error in either shows here.
#include <gtest/gtest.h>

#include "color/color_space.h"
#include "color/temperature_chromaticity.h"
#include "sim/panel/panel_calibration.h"
#include "sim/panel/preset_whites.h"
#include "sim/panel/standard_primaries.h"

namespace tintra::sim {
namespace {

TEST(IndependentData, StandardPrimariesAgreeWithTheProgramsMatrices) {
  EXPECT_FALSE(StandardPrimariesOf(0));
  EXPECT_FALSE(StandardPrimariesOf(7));
  for (int space = 1; space <= 6; ++space) {
    SCOPED_TRACE(space);
    const auto standard = StandardOf(static_cast<ColorSpaceId>(space));
    ASSERT_TRUE(standard);
    const Matrix3& matrix = StandardMatrix(*standard);
    const auto primaries = *StandardPrimariesOf(space);
    for (int c = 0; c < 3; ++c) {
      const double sum = matrix[0][c] + matrix[1][c] + matrix[2][c];
      EXPECT_NEAR(primaries[c].x, matrix[0][c] / sum, 0.0005) << c;
      EXPECT_NEAR(primaries[c].y, matrix[1][c] / sum, 0.0005) << c;
    }
  }
}

TEST(IndependentData, PresetWhitesArePublishedWhites) {
  // D65 (CIE 15) and the DCI white (SMPTE RP 431-2) as published.
  EXPECT_NEAR(PresetWhite(3).x, 0.3127, 0.0002);
  EXPECT_NEAR(PresetWhite(3).y, 0.3290, 0.0002);
  EXPECT_NEAR(PresetWhite(6).x, 0.3140, 1e-9);
  EXPECT_NEAR(PresetWhite(6).y, 0.3510, 1e-9);
  // The program aims its black-body rows and its video white at the same whites.
  for (const int preset : {0, 1, 2, 3}) {
    const auto kelvin = static_cast<std::int32_t>(TemperatureCodeOfWhitePreset(preset));
    const Chromaticity program = *TemperatureChromaticity(kelvin);
    EXPECT_NEAR(PresetWhite(preset).x, program.x, 0.0003) << kelvin;
    EXPECT_NEAR(PresetWhite(preset).y, program.y, 0.0003) << kelvin;
  }
  // The bluer presets sit on the daylight series, a little above the black body.
  for (const int preset : {4, 5}) {
    const auto kelvin = static_cast<std::int32_t>(TemperatureCodeOfWhitePreset(preset));
    EXPECT_GT(PresetWhite(preset).y, TemperatureChromaticity(kelvin)->y) << kelvin;
  }
}

}  // namespace
}  // namespace tintra::sim
