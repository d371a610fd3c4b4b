// The refinement of a table from readings taken through it: the residual of each patch turned
// into a change of the codes it draws, spread over the nodes (per level along the neutral axis,
// smoothly elsewhere), for any 3D table and any target.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "calibration/quick_lut/table_target.h"
#include "color/lut3d.h"

namespace tintra {

inline constexpr int kRefinementPatchLimit = 60;
inline constexpr int kRefinementPasses = 3;

// The codes measured through the table in each pass, at most kRefinementPatchLimit: black and
// greys at 20 levels, primaries and secondaries at 100 % and 75 %, skin tones, greys nudged
// towards each primary and secondary, and a few mid-saturated colours.
std::vector<std::array<int, 3>> RefinementPatches();

struct RefinementReading {
  std::array<int, 3> code{};   // the patch, 0…255
  std::array<int, 3> drawn{};  // what the table made of it, 0…255
  PanelXyz xyz{};              // cd/m²
};

// Mean difference of the readings from their targets, as the target measures it.
double MeanDeltaE(std::span<const RefinementReading> readings, const TableTarget& target);

struct TableCorrection {
  Lut3d table;           // the corrected table, outputs 0…1
  int used = 0;          // patches whose residual went into the correction
  int dropped = 0;       // patches whose target the panel cannot show at any code
  double largest = 0.0;  // the largest change of a node, in codes
};

// Each patch's change of drawn code is J⁻¹ (target − measured), with J the slope of a panel
// fitted to the readings as black + P (code / 255)^2.2; the greys' changes are fitted per
// level to the neutral axis' nodes, the others' remainder spread with a Gaussian of the input
// distance that fades to nothing far from every patch. Needs readings of the patches above.
TableCorrection CorrectTable(const Lut3d& table, std::span<const RefinementReading> readings,
                             const TableTarget& target);

// The passes of a refinement: each measures the table of the last, and the next table is made
// only while the patches' mean difference from their targets keeps falling; the best table measured
// is the one kept.
class RefinementPasses {
 public:
  // Less than this fall of the mean difference counts as no improvement.
  static constexpr double kImprovement = 0.005;

  explicit RefinementPasses(Lut3d table) : current_(std::move(table)) {}

  // The table to measure in the pass going on.
  const Lut3d& current() const { return current_; }
  // The readings of the current table taken: the next table to write and measure, or nothing
  // when the refinement is done (the best table is then best()).
  std::optional<Lut3d> measured(std::span<const RefinementReading> readings,
                                const TableTarget& target);

  const std::vector<double>& means() const { return means_; }  // per pass measured
  // The pass whose table is best (0 for the table refinement started from).
  int bestPass() const { return bestPass_; }
  const Lut3d& best() const { return best_ ? *best_ : current_; }
  // Whether the table measured last is not the best one (so the best must be written again).
  bool lastIsWorse() const { return bestPass_ + 1 < static_cast<int>(means_.size()); }

 private:
  Lut3d current_;
  std::optional<Lut3d> best_;
  std::vector<double> means_;
  int bestPass_ = 0;
};

}  // namespace tintra
