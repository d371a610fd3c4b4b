#include "calibration/calibration_plan.h"

#include <algorithm>

#include "calibration/quick_lut/quick_lut_calibration.h"
#include "run/operation_codes.h"

namespace tintra {

CalibrationPlan PlanColorCalibration(const CalibrationChoices& c) {
  CalibrationPlan plan;
  auto add = [&plan](CalibrationStage stage, std::int32_t steps) {
    plan.stages.push_back(stage);
    plan.progressTotal += steps;
  };
  const int whiteSpaces = c.colorTemperatureCount + 1;  // the native colour space and the selected
  const bool hdr = c.quickLut && c.hdrTable;
  const bool tables = c.colorSpaceSelected && (c.colorSpaceCount > 0 || hdr);
  const bool standsIn = !c.gammaSelected && !tables;
  const bool white = c.tickedWhiteRows > 0 && (c.colorTemperatureSelected || standsIn);
  // "Color Space" with no standard ticked starts its procedure, which hands over to the white
  // point after zeroing the offsets.
  const bool nativeTable = c.colorSpaceSelected && !tables && !c.colorTemperatureSelected;
  const CalibrationStage tableStage =
      c.quickLut ? CalibrationStage::QuickLut : CalibrationStage::ColorSpace;
  if (white)
    add(nativeTable ? tableStage : CalibrationStage::WhitePoint, c.tickedWhiteRows * whiteSpaces);
  if (c.gammaSelected) add(CalibrationStage::Gamma, whiteSpaces * (c.gammaStepCount + 2));
  if (c.regammaAfterCalibration && (white || c.gammaSelected))
    add(CalibrationStage::GammaRemeasurement, kRemeasurementLevels);
  if (tables) {
    add(tableStage, c.quickLut ? QuickLutProgressTotal(hdr ? 0 : c.colorSpaceCount)
                               : c.colorSpaceCount * kColorSpaceNodes);
  }
  return plan;
}

int OperationCodeOf(CalibrationStage stage) {
  switch (stage) {
    case CalibrationStage::Gamma:
      return kStartGammaCalibration;
    case CalibrationStage::GammaRemeasurement:
      return kRemeasureGamma;
    case CalibrationStage::ColorSpace:
      return kCalibrateColorSpace;
    case CalibrationStage::QuickLut:
      return kCalibrateQuickLut;
    case CalibrationStage::WhitePoint:
      break;
  }
  return kCalibrateColorTemperature;
}

std::optional<CalibrationStage> CalibrationRun::completeStage() {
  if (completed < stages.size()) ++completed;
  if (completed < stages.size()) return stages[completed];
  return std::nullopt;
}

bool CalibrationRun::completedStage(CalibrationStage stage) const {
  const auto end = stages.begin() + static_cast<std::ptrdiff_t>(completed);
  return std::find(stages.begin(), end, stage) != end;
}

}  // namespace tintra
