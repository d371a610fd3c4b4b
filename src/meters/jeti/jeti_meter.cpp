// The JETI steps: open, set-up, the staged measurement request, break and close.
#include "meters/jeti/jeti_meter.h"

#include "meters/jeti/jeti_protocol.h"

namespace tintra {

bool OpenJeti(JetiLibrary* library, LogSink& log, JetiState& state, int deviceSelection) {
  if (library == nullptr || state.jetiDeviceCount == 0) {
    log.LogLine(kLogSystem, kNoJetiDevice);
    return false;
  }
  state.jetiDeviceIndex = deviceSelection;
  // No selection (an empty JETI box) cannot be opened.
  if (deviceSelection >= 0) {
    state.jetiResult =
        library->JETI_OpenRadioEx(static_cast<std::uint32_t>(deviceSelection), state.jetiHandle);
  }
  if (deviceSelection < 0 || state.jetiResult != kJetiSuccess) {
    log.LogLine(kLogSystem, kJetiCannotOpen);
    return false;
  }
  return true;
}

void SetUpJeti(JetiLibrary& library, EventLoop& loop,
               const std::function<void(int, int, int)>& drawPattern, JetiState& state) {
  state.jetiStage = kJetiStageStart;
  drawPattern(255, 255, 255);
  loop.sleep(kJetiPatternSettle);

  std::int32_t valueA = 0;
  std::int32_t valueB = 0;
  library.CoreOrdinal101(state.jetiHandle, valueA);
  if (valueA != 0) library.CoreOrdinal102(state.jetiHandle, valueB);
  if (valueA == 0 || valueB == 0) valueB = kJetiOrdinal106Default;
  library.CoreOrdinal104(state.jetiHandle, kJetiOrdinal104Value);
  library.CoreOrdinal106(state.jetiHandle, valueB);
  library.CoreOrdinal115(state.jetiHandle, kJetiOrdinal115Value);

  drawPattern(0, 0, 0);
  loop.sleep(kJetiPatternSettle);
}

JetiRequest RequestJetiReading(JetiLibrary& library, LogSink& log, JetiState& state, Millis now) {
  if (state.jetiStage == kJetiStageStart) {
    state.fresh = false;
    state.jetiResult =
        library.JETI_MeasureEx(state.jetiHandle, kJetiIntegrationTime, kJetiAverages, kJetiStep);
    if (state.jetiResult != kJetiSuccess) {
      log.LogLine(kLogSystem, kJetiCannotStart);
      // Over, with no reading: asked again at once, a refusing device would be asked for ever.
      return {.complete = true, .deviceLost = state.jetiResult == kJetiDeviceLost};
    }
    state.jetiStage = kJetiStageWait;
    state.measuringSince = now;
  }
  if (state.jetiStage == kJetiStageWait) {
    state.jetiResult = library.JETI_MeasureStatusEx(state.jetiHandle, state.jetiStatus);
    if (state.jetiResult == kJetiDeviceLost) return {.complete = true, .deviceLost = true};
    if (state.jetiResult != kJetiSuccess || state.jetiStatus > 0) {
      if (now - state.measuringSince <= kJetiMeasurementLimit)
        return {.requestAgainAfter = kJetiPollInterval};
      log.LogLine(kLogSystem, kJetiNoResult);
      BreakJetiMeasurement(library, state);
      return {.complete = true};
    }
    state.jetiStage = kJetiStageFetch;
  }
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;
  state.jetiResult =
      library.JETI_ChromXYZEx(state.jetiHandle, kJetiFirstWavelength, kJetiLastWavelength, X, Y, Z);
  state.jetiStage = kJetiStageStart;
  if (state.jetiResult != kJetiSuccess) return {.complete = true};
  if (X < 0 || Y <= 0 || Z < 0) {
    log.LogLine(kLogSystem, kJetiImpossibleResult);
    return {.complete = true};
  }
  state.jetiX = X;
  state.jetiY = Y;
  state.jetiZ = Z;
  state.fresh = true;
  return {.complete = true};
}

void BreakJetiMeasurement(JetiLibrary& library, JetiState& state) {
  library.JETI_MeasureBreakEx(state.jetiHandle);
  state.jetiStage = kJetiStageStart;
}

void CloseJeti(JetiLibrary& library, LogSink& log, const JetiState& state) {
  library.CoreOrdinal6(state.jetiHandle);
  library.JETI_CloseRadioEx(state.jetiHandle);
  log.LogLine(kLogSystem, kJetiClosed);
}

}  // namespace tintra
