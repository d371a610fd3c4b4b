// What a uniformity measurement found: each probe position against the screen's centre, and the
// verdict against the tolerances of ISO 14861.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "graphs/uniformity_map.h"
#include "meters/color_reading.h"

namespace tintra {

inline constexpr int kUniformityPositions = 9;  // probe positions 0 (centre) … 8

// Tolerances of ISO 14861 for a proofing display's uniformity, from the centre.
struct UniformityTolerances {
  double maxDeltaE2000 = 4.0;           // required
  double recommendedDeltaE2000 = 2.0;   // recommended
  double maxLuminanceDeviation = 10.0;  // per cent of the centre's luminance
};

// One reading of the run: the probe position and the grey level (per cent of full drive).
struct UniformityReading {
  int position = 0;
  int levelPercent = 100;
  ColorReading reading;
};

// One position at one level, compared with the centre at that level.
struct PositionResult {
  int position = 0;
  int levelPercent = 100;
  double luminance = 0.0;           // cd/m²
  double luminanceDeviation = 0.0;  // per cent of the centre's luminance, + brighter
  double deltaUv = 0.0;             // Δu′v′ from the centre
  // ΔE00 from the centre, both seen against the centre's brightest white as the reference white.
  double deltaE2000 = 0.0;
  bool pass = true;         // within the required tolerances
  bool recommended = true;  // ΔE00 within the recommended tolerance too
};

struct UniformityResult {
  std::vector<int> levels;  // per cent of full drive, in the order measured
  UniformityTolerances tolerances;
  std::vector<PositionResult> positions;  // level by level, positions in the order measured
  int measuredPositions = 0;              // positions with a reading at every level
  // Every position measured at every level.
  bool complete() const { return measuredPositions == kUniformityPositions; }
  // Every measured position within the tolerances; false with no position beside the centre.
  bool pass() const;
  int failures() const;
  // The result of `position` at `levelPercent`, if it was measured.
  std::optional<PositionResult> at(int position, int levelPercent) const;
};

// Compares every reading with the centre's at the same level. Readings of a level the centre
// was not measured at are left out.
UniformityResult EvaluateUniformity(const std::vector<UniformityReading>& readings,
                                    const std::vector<int>& levels,
                                    const UniformityTolerances& tolerances);

// The map of the result at `levelPercent`, for the graph renderer.
UniformityMap UniformityMapOf(const UniformityResult& result, int levelPercent);

}  // namespace tintra
