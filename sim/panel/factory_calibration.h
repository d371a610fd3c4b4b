// The colour data a new simulated monitor leaves the factory with.
#pragma once

#include "sim/panel/panel_calibration.h"

namespace tintra::sim {

// White gains roughly aimed at each preset's white (off by a few steps, as a factory line leaves
// them), no gamma tables, backlight 80, panel gamma 2.20, no offset, gamma preset 2.2.
PanelCalibration FactoryCalibration();

}  // namespace tintra::sim
