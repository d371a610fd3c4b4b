// The Spyder4 steps: start-up, set-up, reading and shut-down.
#include "meters/spyder4/spyder4_meter.h"

#include <array>
#include <string>

#include "meters/spyder4/spyder4_protocol.h"
#include "platform/device_text.h"

namespace tintra {

bool OpenSpyder(SpyderLibrary* library, LogSink& log) {
  std::array<char, kSpyderStartupBufferSize> buffer{};
  if (library == nullptr || library->DC_Startup(buffer) != kSpyderSuccess) {
    log.LogLine(kLogSystem, kSpyderStartupFailed);
    log.LogLine(kLogSystem, kSpyderCommunicationError);
    return false;
  }
  const Bytes serial(buffer.begin(), buffer.begin() + kSpyderShownSerialLength);
  log.LogLine(kLogSystem, kSpyderSerialPrefix + DeviceText(serial, 0, kSpyderShownSerialLength));
  return true;
}

void SetUpSpyder(SpyderLibrary& library, EventLoop& loop, LogSink& log, std::ostream& console,
                 int calFileSelection) {
  if (library.DC_SetLED(kSpyderLedOnMode, kSpyderLedOnLevel) != kSpyderSuccess)
    log.LogLine(kLogSystem, kSpyderSetLedFailed);

  log.LogLine(kLogSystem, kSpyderWriteAmbient);
  if (library.DC_WriteAmbientLightControlRegVal(kSpyderAmbientSensorOn) != kSpyderSuccess)
    log.LogLine(kLogSystem, kSpyderWriteAmbientFailed);
  else
    log.LogLine(kLogSystem, kSpyderAmbientPoweredUp);

  loop.sleep(kSpyderAmbientSettle);
  log.LogLine(kLogSystem, kSpyderMeasuringAmbient);
  std::uint16_t level = 0;
  if (library.DC_ReadAmbientLightLevel(level) != kSpyderSuccess)
    log.LogLine(kLogSystem, kSpyderReadAmbientFailed);
  else
    log.LogLine(kLogSystem, kSpyderAmbientLevelPrefix + std::to_string(level));

  console << '\n' << kSpyderWriteAmbient << '\n';
  if (library.DC_WriteAmbientLightControlRegVal(kSpyderAmbientSensorOff) != kSpyderSuccess)
    console << kSpyderWriteAmbientFailed << '\n';
  else
    log.LogLine(kLogSystem, kSpyderAmbientPoweredDown);

  if (library.DC_UseCalibration(calFileSelection + kSpyderFirstCalibration) != kSpyderSuccess)
    log.LogLine(kLogSystem, kSpyderUseCalibrationFailed);
  log.LogLine(kLogSystem, kSpyderStartMeasurement);
}

void RequestSpyderReading(SpyderLibrary& library, LogSink& log, SpyderState& state) {
  // A failed call leaves no values, so that the last good ones are not taken again as new.
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Z = 0;
  // Values no light can have (a negative tristimulus value, no luminance) are no reading either.
  if (library.DC_GetXYZ(kSpyderReadMode, X, Y, Z) != kSpyderSuccess || X < 0 || Y <= 0 || Z < 0) {
    log.LogLine(kLogSystem, kSpyderCommunicationError);
    state = {};
    return;
  }
  state = {X, Y, Z};
}

void CloseSpyder(SpyderLibrary& library, LogSink& log) {
  library.DC_SetLED(0, 0);
  library.DC_Shutdown();
  log.LogLine(kLogSystem, kSpyderShutdown);
}

}  // namespace tintra
