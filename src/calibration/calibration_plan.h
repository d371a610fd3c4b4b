// Which calibrations a colour calibration run goes through, in which order, and how many steps
// the whole run has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tintra {

// What the Calibration page and the settings have chosen when "Calibrate" is pressed.
struct CalibrationChoices {
  bool colorTemperatureSelected = false;
  int colorTemperatureCount = 0;  // colour spaces the white points are calibrated for
  bool gammaSelected = false;
  int gammaStepCount = 0;  // grey levels of the gamma ramp
  bool colorSpaceSelected = false;
  int colorSpaceCount = 0;
  int tickedWhiteRows = 0;  // rows of the white-point list ticked
  bool quickLut = false;    // the colour spaces from a panel model instead of the node search
  bool regammaAfterCalibration = false;  // the setting "Regamma after calibration:"
  bool hdrTable = false;  // the quick LUT makes one HDR table instead of the standards'
};

// The procedures of a run, in the order they run.
enum class CalibrationStage { WhitePoint, Gamma, GammaRemeasurement, ColorSpace, QuickLut };

struct CalibrationPlan {
  std::vector<CalibrationStage> stages;  // empty: nothing is ticked, nothing starts
  std::int32_t progressTotal = 0;
};

// A run under way: its plan and how many of its stages have ended as they should.
struct CalibrationRun {
  std::vector<CalibrationStage> stages;
  std::size_t completed = 0;

  // The stage after the current one, now the current one; nothing when the current was the last.
  std::optional<CalibrationStage> completeStage();
  bool complete() const { return !stages.empty() && completed == stages.size(); }
  bool completedStage(CalibrationStage stage) const;
};

// Nodes of the colour-space calibration's 17 × 17 × 17 table.
inline constexpr std::int32_t kColorSpaceNodes = 17 * 17 * 17;
// Grey steps of the gamma re-measurement.
inline constexpr std::int32_t kRemeasurementLevels = 16;

// The white point runs for the ticked rows when "Color Temperature" is ticked, and stands in
// when nothing else is (rows alone, or "Color Space" with no standard ticked, whose procedure
// starts and hands over to it); then the gamma;
// then the re-measurement when the setting asks for it after a white point or gamma
// calibration; the 3D LUTs last, measured on the finished white and gamma. The total counts what
// each stage steps: one per accepted white row in the native colour space and each selected
// one, (levels + 2) per gamma ramp, 16 re-measured greys, 4913 nodes per table or the quick
// LUT's patches and checks.
CalibrationPlan PlanColorCalibration(const CalibrationChoices& choices);

// The operation code that starts a stage.
int OperationCodeOf(CalibrationStage stage);

}  // namespace tintra
