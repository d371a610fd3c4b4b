// Which calibration a colour calibration run starts with, and how many steps the whole run has.
#pragma once

#include <cstdint>

namespace tintra {

// What the Calibration page has chosen when "Calibrate" is pressed.
struct CalibrationChoices {
  bool colorTemperatureSelected = false;
  int colorTemperatureCount = 0;  // colour spaces the white points are calibrated for
  bool gammaSelected = false;
  int gammaStepCount = 0;  // grey levels of the gamma ramp
  bool colorSpaceSelected = false;
  int colorSpaceCount = 0;
  int tickedWhiteRows = 0;  // rows of the white-point list ticked
  bool quickLut = false;    // the colour spaces from a panel model instead of the node search
};

enum class FirstCalibration { ColorTemperature, Gamma, ColorSpace, QuickLut };

struct CalibrationPlan {
  FirstCalibration first = FirstCalibration::ColorTemperature;
  std::int32_t progressTotal = 0;  // 0: nothing is ticked, nothing starts
};

// Nodes of the colour-space calibration's 17 × 17 × 17 table.
inline constexpr std::int32_t kColorSpaceNodes = 17 * 17 * 17;

// Each ticked white row counts (colour spaces + 2) steps, whether or not the white points are
// calibrated; the gamma ramp (levels + 2) per colour space and the native one; 4913 nodes per
// colour space of the colour-space calibration, or the quick LUT's patches and one check per
// colour space.
CalibrationPlan PlanColorCalibration(const CalibrationChoices& choices);

}  // namespace tintra
