// The monitor's built-in test patterns and its input picture, as far as the probe sees them.
#pragma once

#include <span>

#include "platform/event_loop.h"
#include "sim/panel/panel_light.h"

namespace tintra::sim {

// One area of a pattern under the probe: its share of the probe's field and its level.
struct PatternPatch {
  double share;
  RgbLevel level;
};

// Custom pattern `number` as it falls on a probe at the centre of the screen: 0 the input
// calibration pattern, 1 100% colour bars, 2 75% colour bars, 3 luma ramp, 4 RGB ramp. Unknown
// numbers give pattern 0.
std::span<const PatternPatch> CustomPatternUnderProbe(int number);

// The input picture at the centre at `time`: moving pictures of middling level.
RgbLevel VideoLevelAt(Millis time);

}  // namespace tintra::sim
