// Control ids, timers, operation codes and commands of the main window.
#pragma once

#include "run/operation_codes.h"

namespace tintra {

namespace main_window {
enum Id : int {
  kTabs = 1027,
  kConnect = 1007,
  kMonitorLamp = 1003,
  kMeterLamp = 1004,
  kMonitorLabel = 1036,
  kMeterLabel = 1037,
  kCalibrationId = 1035,
  kMeasuredData = 1014,
  kMeasure = 1019,
  kContinuously = 1072,
  kLog = 1012,
  kClearLog = 57671,
  kSaveLog = 57672,
  kPicture = 1005,
  kAbout = 57673,
  kHistory = 57674,  // the connected monitor's recorded runs
  kCreate = 171,
  kProbePosition = 1052,
};
inline constexpr int kCalibrationIdLength = 9;
inline constexpr const char* kCalibrationIdCharactersMessage =
    "Calibration ID not changed: the monitor stores Latin-1 characters only.";
}  // namespace main_window

// Named images the views draw.
inline constexpr const char* kLampLitImage = "lamp-lit";
inline constexpr const char* kLampDarkImage = "lamp-dark";
inline constexpr const char* kPictureImage = "picture";

inline constexpr const char* kWindowTitle = "Varnok Calibration Suite - OX3";
inline constexpr const char* kNoPortMessage = "No COMM port exists!";
inline constexpr const char* kMonitorSilentText = "The monitor does not answer.";
inline constexpr const char* kMeterSilentText = "The colorimeter does not answer.";
inline constexpr const char* kStopRunAndQuitQuestion =
    "A procedure is still running. Stop it and quit?";

// Command groups posted to the main window.
enum CommandGroup : int {
  kMeasureGroup = 1,
  kCalibrationGroup = 2,
  kSetupGroup = 3,
  kSaveNowGroup = 4,
  kWhiteRowGroup = 5,
  kCopyGroup = 7,
  kJetiGroup = 9,
  kAgingGroup = 10,
};

// The pages in tab order.
enum Page : int { kMeasurePage = 0, kCalibrationPage = 1, kSetupPage = 2 };

}  // namespace tintra
