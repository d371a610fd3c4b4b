// The set-up a 3D LUT is measured in (colour processing bypassed, the native colour space, full
// colour-space gains): how long the monitor needs after each of its steps, and the way back out
// of it. The search and the quick LUT set the monitor up the same way.
#pragma once

#include "monitor/monitor_link.h"
#include "platform/event_loop.h"

namespace tintra {

inline constexpr Millis kCscGammaSleep = 4000;
inline constexpr Millis kFirstColorSpaceSleep = 3000;
inline constexpr Millis kNativeColorSpaceSleep = 2000;
inline constexpr Millis kPatchSleep = 200;
// After a new backlight level, before the light is read.
inline constexpr Millis kBacklightSettle = 2000;

// Ends the LUT set-up when `setUp` says a run entered it: the colour processing on again, as the
// run found the monitor, and a "SYS:" line saying so. Commands are logged under `category`.
void LeaveLutSetUp(MonitorLink& monitor, int category, bool& setUp);

}  // namespace tintra
