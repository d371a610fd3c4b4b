// The patches the quick LUT measures: ramps of each channel, greys, a coarse grid of mixtures and
// near-neutral colours, in an order that keeps the steps between patches small.
#pragma once

#include <vector>

#include "calibration/color_space_lut.h"

namespace tintra {

// A tenth of the table's nodes.
inline constexpr int kQuickLutPatchLimit = kCubeEntries / 10;

// Black first, then each channel's ramp rising, the grey ramp, the grid in a serpentine and the
// near-neutral patches level by level; no patch twice.
std::vector<LutTriple> QuickLutPlan();

}  // namespace tintra
