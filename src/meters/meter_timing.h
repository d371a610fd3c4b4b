// Delays of the measurement cycle that every meter model shares.
#pragma once

#include "platform/event_loop.h"

namespace tintra {

inline constexpr Millis kFirstRequestDelay = 500;    // after the meter's set-up
inline constexpr Millis kIdleCompletionDelay = 100;  // the meter is not asked
inline constexpr Millis kIdleRequestDelay = 200;     // no reading wanted
inline constexpr Millis kCaRetryDelay = 500;         // after a CA reply that was not a measurement
inline constexpr Millis kK10RetryDelay = 500;        // after a K-10 exchange that gave no reading

}  // namespace tintra
