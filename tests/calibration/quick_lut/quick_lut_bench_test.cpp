#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calibration/color_space_bench.h"
#include "calibration/quick_lut/patch_plan.h"
#include "color/level_target.h"
#include "files/cube_file_reader.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

bool logged(const RecordingLog& log, const std::string& start) {
  return std::any_of(log.lines.begin(), log.lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

TEST(QuickLutOnTheBench, TablesOfTwoStandardsFromOneMeasurementOfTheWarmingPanel) {
  TempDirectory dir;
  ColorSpaceBench bench(dir.path(), 0b010001, ColorSpaceBench::Procedure::Quick);
  ASSERT_TRUE(bench.run(Millis{3} * 3600 * 1000));
  EXPECT_EQ(bench.failures, 0);
  EXPECT_EQ(bench.OperationCode, kIdle);
  // The bench's panel starts cold: the plan waits for it, then is read once for both tables.
  EXPECT_TRUE(logged(bench.log, "SYS:Quick LUT: the panel is steady after"));
  EXPECT_EQ(bench.quickRun.readings.size(), QuickLutPlan().size());
  EXPECT_LT(bench.readings, kCubeEntries / 5);
  for (const char* name : {"BT709.cube", "D_CINEMA.cube"})
    EXPECT_GT(std::filesystem::file_size(dir.path() / name), 4913u * 26) << name;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BT709_G.cube"));

  // Each table's white, drawn and read back, is the standard's white at the target luminance.
  for (int standard : {0, 4}) {
    const ColorSpaceResult& white = bench.results.entries[standard][0];
    const LevelTargetResult target =
        LevelTarget(static_cast<ColorStandard>(standard), 255, 255, 255, 120);
    EXPECT_NEAR(white.reading.x, target.x, 0.002) << standard;
    EXPECT_NEAR(white.reading.y, target.y, 0.002) << standard;
    EXPECT_NEAR(white.reading.lv, target.Y, 0.02 * target.Y) << standard;
    // At the backlight chosen for the tables, their white uses nearly every code.
    EXPECT_LT(*std::max_element(white.rgb.begin(), white.rgb.end()), 255) << standard;
    EXPECT_GE(*std::max_element(white.rgb.begin(), white.rgb.end()), 235) << standard;
  }
  // The bench's panel is far brighter than the target: the tables are made at a lower backlight,
  // which the tables and the calibration data keep.
  EXPECT_LT(bench.quickRun.backlight, kBacklightFull);
  EXPECT_EQ(bench.keptBacklight, bench.quickRun.backlight);
  EXPECT_EQ(ReadCubeFileAt(dir.path() / "BT709.cube").backlight, bench.quickRun.backlight);
  EXPECT_EQ(bench.ProgressCount, 0);  // the run's close
}

TEST(QuickLutOnTheBench, WithoutAStandardItHandsOverToTheWhitePoint) {
  TempDirectory dir;
  ColorSpaceBench bench(dir.path(), 0, ColorSpaceBench::Procedure::Quick);
  bench.inputs.nativeOnly = true;
  bench.run(Millis{60} * 1000);
  EXPECT_EQ(bench.OperationCode, kCalibrateColorTemperature);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tintra
