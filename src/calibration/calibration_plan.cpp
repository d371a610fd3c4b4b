#include "calibration/calibration_plan.h"

#include "calibration/quick_lut/quick_lut_calibration.h"

namespace tintra {

CalibrationPlan PlanColorCalibration(const CalibrationChoices& c) {
  CalibrationPlan plan;
  plan.progressTotal = c.tickedWhiteRows * (c.colorTemperatureCount + 2);
  if (c.gammaSelected) plan.progressTotal += (c.colorTemperatureCount + 1) * (c.gammaStepCount + 2);
  if (c.colorSpaceSelected) {
    plan.progressTotal += c.quickLut ? QuickLutProgressTotal(c.colorSpaceCount)
                                     : c.colorSpaceCount * kColorSpaceNodes;
  }
  if (!c.colorTemperatureSelected && c.gammaSelected) {
    plan.first = FirstCalibration::Gamma;
  } else if (!c.colorTemperatureSelected && c.colorSpaceSelected) {
    plan.first = c.quickLut ? FirstCalibration::QuickLut : FirstCalibration::ColorSpace;
  }
  return plan;
}

}  // namespace tintra
