// The chromaticity and luminance a colour standard asks for at one RGB drive level.
#pragma once

#include <cstdint>

#include "color/color_space.h"

namespace tintra {

struct LevelTargetResult {
  double x = 0.0;  // CIE 1931 x; 0 for black
  double y = 0.0;  // CIE 1931 y; 0 for black
  double Y = 0.0;  // luminance in cd/m²
};

// Target of video levels R, G, B (clamped to at most 255; callers pass 0…255) in `standard`, for
// a white of `whiteLuminance` cd/m².
LevelTargetResult LevelTarget(ColorStandard standard, std::int32_t R, std::int32_t G,
                              std::int32_t B, std::int32_t whiteLuminance);

}  // namespace tintra
