// Whether the panel has stopped drifting: a model fitted to readings taken while the panel warms
// up would describe a panel that no longer exists when the table is used.
#pragma once

#include <span>

#include "calibration/quick_lut/panel_model.h"
#include "platform/event_loop.h"

namespace tintra {

// White and a mid grey, read one after the other.
struct WarmUpSample {
  Millis at = 0;
  PanelXyz white{};
  PanelXyz grey{};
};

// The patches read, the spacing of the pairs and the span judged.
inline constexpr int kWarmUpGrey = 128;
inline constexpr Millis kWarmUpSpacing = 20'000;
inline constexpr Millis kWarmUpWindow = 6 * 60'000;
// Past this the plan is measured anyway (and the log says the panel still drifts).
inline constexpr Millis kWarmUpLimit = 90 * 60'000;

// True when, over the newest kWarmUpWindow of samples, the straight-line trend of white's and the
// grey's luminance moved each by less than 0.25 % and white's chromaticity by less than 0.0005
// in x and y. A trend, not the spread, so that meter noise neither hides a drift for long nor
// holds up a stable panel.
bool PanelIsStable(std::span<const WarmUpSample> samples);

}  // namespace tintra
