// The Spyder4 steps: start-up, set-up, reading and shut-down.
#pragma once

#include <cstdint>
#include <ostream>

#include "meters/spyder4/spyder_library.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"

namespace tintra {

struct SpyderState {
  std::int32_t spyderX = 0;  // tristimulus values of the last good reading, thousandths
  std::int32_t spyderY = 0;
  std::int32_t spyderZ = 0;
};

// Starts the library; returns whether the meter is present.
bool OpenSpyder(SpyderLibrary* library, LogSink& log);
// LED on, ambient-light sensor cycled, calibration chosen from the "Cal File" entry. Failures are
// logged and do not change the meter's presence. Some lines go to `console`, not to the log.
void SetUpSpyder(SpyderLibrary& library, EventLoop& loop, LogSink& log, std::ostream& console,
                 int calFileSelection);
// Reads the tristimulus values; a failure, or values no light can have, is logged and leaves all
// three at 0 (no reading).
void RequestSpyderReading(SpyderLibrary& library, LogSink& log, SpyderState& state);
void CloseSpyder(SpyderLibrary& library, LogSink& log);

}  // namespace tintra
