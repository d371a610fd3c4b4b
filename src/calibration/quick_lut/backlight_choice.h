// The backlight a table is made at: the panel's white just above the target luminance, so that
// the table's white uses nearly every code of the pattern path instead of throwing the top away.
#pragma once

#include <array>
#include <span>

#include "calibration/quick_lut/panel_model.h"

namespace tintra {

inline constexpr int kBacklightFull = 100;
// The target's white is aimed this much above the target luminance: room for a code's rounding
// and the meter's noise, and white still near code 250.
inline constexpr double kBacklightHeadroom = 1.04;
// Levels tried at most before the best of them is taken.
inline constexpr int kBacklightTries = 6;

// The native white read at one backlight level.
struct BacklightTry {
  int level = kBacklightFull;
  double whiteY = 0.0;  // cd/m²
};

// The share of the native white's luminance that a white of the chromaticity of `targetWhite`
// keeps at full drive: each channel light l = P⁻¹ k w of the primaries P (black removed) held at
// most 1. 1 when the primaries cannot be inverted (the search then aims at the native white).
double TargetWhiteShare(const std::array<PanelXyz, 3>& primaries, const PanelXyz& targetWhite);

struct BacklightStep {
  int level = kBacklightFull;
  bool chosen = false;  // `level` is the one to keep; otherwise it is the next to read
};

// From the levels read so far (the first at full backlight), the next level to read or the one
// chosen: the native white aimed at `aimY` cd/m², accepted from 2.5 % below to 4 % above, found
// by a proportional guess and then secants. A panel no brighter than the aim keeps full backlight.
BacklightStep NextBacklight(std::span<const BacklightTry> tries, double aimY);

}  // namespace tintra
