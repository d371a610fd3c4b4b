// The JETI steps: open, set-up, the staged measurement request, break and close.
#pragma once

#include <cstdint>
#include <functional>

#include "meters/jeti/jeti_library.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"

namespace tintra {

struct JetiState {
  std::uint32_t jetiDeviceCount = 0;  // devices found by the last search
  std::int32_t jetiDeviceIndex = 0;   // the device opened
  std::uint32_t jetiHandle = 0;
  std::int32_t jetiResult = 0;  // result of the last call
  std::int32_t jetiStatus = 0;  // > 0 while measuring
  float jetiX = 0.0f;           // tristimulus values of the last result, Y in cd/m²
  float jetiY = 0.0f;
  float jetiZ = 0.0f;
  std::int32_t jetiStage = 0;  // kJetiStageStart, kJetiStageWait, anything else: fetch
  Millis measuringSince = 0;   // when the measurement under way was started
  bool fresh = false;          // whether jetiX, jetiY, jetiZ are a reading not yet taken
};

// Opens the device chosen in the Setup tab; returns whether the meter is present.
bool OpenJeti(JetiLibrary* library, LogSink& log, JetiState& state, int deviceSelection);

// Prepares the device between a white and a black full-field pattern.
void SetUpJeti(JetiLibrary& library, EventLoop& loop,
               const std::function<void(int, int, int)>& drawPattern, JetiState& state);

struct JetiRequest {
  // The measurement is over: the values are in jetiX, jetiY, jetiZ when `fresh` is set, and a
  // failed one (refused, broken off after kJetiMeasurementLimit, unreadable) gives none.
  bool complete = false;
  Millis requestAgainAfter = 0;  // while the measurement goes on
  bool deviceLost = false;       // the meter must be marked absent
};
// Runs the measurement stages as far as they go in one request tick at `now`.
JetiRequest RequestJetiReading(JetiLibrary& library, LogSink& log, JetiState& state, Millis now);

// Breaks off a running measurement; the next request starts a new one.
void BreakJetiMeasurement(JetiLibrary& library, JetiState& state);
void CloseJeti(JetiLibrary& library, LogSink& log, const JetiState& state);

}  // namespace tintra
