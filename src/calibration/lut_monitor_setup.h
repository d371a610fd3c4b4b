// How long the monitor needs after each step of the set-up a 3D LUT is measured in (colour
// processing on, the colour space switched, full colour-space gains): the search and the quick
// LUT set the monitor up the same way.
#pragma once

#include "platform/event_loop.h"

namespace tintra {

inline constexpr Millis kCscGammaSleep = 4000;
inline constexpr Millis kFirstColorSpaceSleep = 3000;
inline constexpr Millis kNativeColorSpaceSleep = 2000;
inline constexpr Millis kPatchSleep = 200;

}  // namespace tintra
