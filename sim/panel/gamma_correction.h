// The monitor's model of its panel's grey response, and the drive that gives a wanted light.
#pragma once

#include <array>

#include "sim/panel/panel_calibration.h"

namespace tintra::sim {

class GammaCorrection {
 public:
  // From an uploaded table: its luminances relative to black and white. A table that does not
  // rise from code 0 to code 255 cannot be used, and `fallbackGamma` stands in for it.
  GammaCorrection(const GammaTable& table, double fallbackGamma);
  // A pure power law with `gamma` (the monitor's default panel gamma).
  explicit GammaCorrection(double gamma);

  // Drive 0…1 whose light, by this model, is `light` (0…1) of full white.
  double driveFor(double light) const;

 private:
  bool fromTable_ = false;
  double gamma_ = 2.2;
  std::array<double, kGammaTableSize> response_{};  // non-decreasing, 0 at code 0, 1 at 255
};

}  // namespace tintra::sim
