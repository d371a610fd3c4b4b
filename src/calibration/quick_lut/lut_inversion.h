// The 17 × 17 × 17 table of a colour standard computed from a panel model: for each node the
// panel code whose colour is the node's target, or the nearest colour the panel can show.
#pragma once

#include <array>

#include "calibration/quick_lut/panel_model.h"
#include "calibration/quick_lut/table_target.h"
#include "files/cube_file_writer.h"

namespace tintra {

// Beyond this CIE 1994 ΔE (in CIELAB against the target's white) the
// model's best colour counts as not reaching its target.
inline constexpr double kReachTolerance = 1.0;

struct NodeSolution {
  PanelCode code{};
  double deltaE = 0.0;  // CIE 1994 ΔE of the model's colour at `code` from the target
};

// The code whose modelled colour is nearest to `target` (CIE 1994 ΔE in CIELAB relative to
// `white`, both XYZ in cd/m²): the target itself when the panel can show it.
NodeSolution SolveForTarget(const PanelModel& model, const PanelXyz& target, const PanelXyz& white);

struct QuickLutTable {
  std::array<CubeEntry, kCubeEntries> entries{};  // panel codes 0…255 in node order
  int unreachable = 0;      // nodes whose target lies outside what the panel shows
  double meanDeltaE = 0.0;  // of the reachable nodes, model against target
};

// Every node's target solved on the model. Node i of an axis stands for the input i / 16 of full
// scale (code 255 i / 16), where a .cube reader places it. The grey diagonal is then kept
// monotone.
QuickLutTable ComputeQuickLut(const PanelModel& model, const TableTarget& target);

}  // namespace tintra
