// The Spyder4 call arguments, delays and log texts.
#pragma once

#include <cstdint>

#include "platform/event_loop.h"

namespace tintra {

inline constexpr std::int32_t kSpyderSuccess = 1;
inline constexpr std::size_t kSpyderStartupBufferSize = 1024;
inline constexpr int kSpyderShownSerialLength = 8;
inline constexpr std::int32_t kSpyderLedOnMode = 1;
inline constexpr std::int32_t kSpyderLedOnLevel = 255;
inline constexpr std::int32_t kSpyderAmbientSensorOn = 3;
inline constexpr std::int32_t kSpyderAmbientSensorOff = 0;
// "Cal File" entry 0 ("Standard") is the library's calibration 2.
inline constexpr std::int32_t kSpyderFirstCalibration = 2;
inline constexpr std::int32_t kSpyderReadMode = 120;
inline constexpr double kSpyderUnitsPerCdm2 = 1000.0;  // the library reports thousandths

inline constexpr Millis kSpyderAmbientSettle = 1000;
inline constexpr Millis kSpyderCompletionDelay = 2000;

inline constexpr const char* kSpyderStartupFailed = "DC_Startup failed";
inline constexpr const char* kSpyderCommunicationError =
    "Comunication error, please reconnect Spyder4.";
inline constexpr const char* kSpyderSerialPrefix = "SN=";
inline constexpr const char* kSpyderSetLedFailed = "DC_SetLED failed";
inline constexpr const char* kSpyderWriteAmbient = "DC_WriteAmbientLightControlRegVal";
inline constexpr const char* kSpyderWriteAmbientFailed = "DC_WriteAmbientLightControlRegVal failed";
inline constexpr const char* kSpyderAmbientPoweredUp =
    "The ambient light sensor has been powered up...";
inline constexpr const char* kSpyderMeasuringAmbient = "Now measuring ambient light...";
inline constexpr const char* kSpyderReadAmbientFailed = "DC_ReadAmbientLightLevel failed";
inline constexpr const char* kSpyderAmbientLevelPrefix = "ReadAmbientLightLevel returned: ";
inline constexpr const char* kSpyderAmbientPoweredDown =
    "The ambient light sensor has been powered down...";
inline constexpr const char* kSpyderUseCalibrationFailed = "DC_UseCalibration failed";
inline constexpr const char* kSpyderStartMeasurement = "Start measurement";
inline constexpr const char* kSpyderShutdown = "DC_Shutdown";

}  // namespace tintra
