// The JETI call arguments, stage numbers, delays and log texts.
#pragma once

#include <cstdint>

#include "platform/event_loop.h"

namespace tintra {

// JETI_MeasureEx arguments after the handle.
inline constexpr std::int32_t kJetiIntegrationTime = 0;  // automatic
inline constexpr std::int32_t kJetiAverages = 1;
inline constexpr std::int32_t kJetiStep = 1;
// JETI_ChromXYZEx wavelength range, nm.
inline constexpr std::int32_t kJetiFirstWavelength = 380;
inline constexpr std::int32_t kJetiLastWavelength = 780;
// Core settings made at set-up.
inline constexpr std::int32_t kJetiOrdinal104Value = 1;
inline constexpr std::int32_t kJetiOrdinal106Default = 1000;
inline constexpr std::int32_t kJetiOrdinal115Value = 4000;

inline constexpr std::int32_t kJetiSuccess = 0;
inline constexpr std::int32_t kJetiDeviceLost = 255;

// Measurement stages.
inline constexpr std::int32_t kJetiStageStart = 0;
inline constexpr std::int32_t kJetiStageWait = 1;
inline constexpr std::int32_t kJetiStageFetch = 2;

inline constexpr Millis kJetiPatternSettle = 1000;    // after each set-up pattern
inline constexpr Millis kJetiPollInterval = 100;      // while busy
// A measurement that has not finished by then never will: far past the longest exposure.
inline constexpr Millis kJetiMeasurementLimit = 30'000;
inline constexpr Millis kJetiFirstRequestDelay = 10;  // after the set-up
inline constexpr Millis kJetiCompletionDelay = 50;

inline constexpr const char* kNoJetiDevice = "No JETI device!!";
inline constexpr const char* kJetiCannotOpen = "Could not open device!";
inline constexpr const char* kJetiCannotStart = "Could not start measurement!";
inline constexpr const char* kJetiNoResult = "JETI gave no result in time";
inline constexpr const char* kJetiImpossibleResult = "JETI gave values no light can have";
inline constexpr const char* kJetiClosed = "Close the conection to the ZETI";

}  // namespace tintra
