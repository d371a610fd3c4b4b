// Control ids, timers, operation codes and commands of the main window.
#pragma once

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
inline constexpr const char* kNoIdentificationText =
    "The monitor gave no usable reply to its identification; check its cable, power and port.";
inline constexpr const char* kStopRunAndQuitQuestion =
    "A procedure is still running. Stop it and quit?";

enum Timer : int {
  kMeterSetupTimer = 1,
  kRequestTimer = 2,
  kCompletionTimer = 3,
  kIdentifyTimer = 5,
  kAutoSaveTimer = 6,
  kDataCopyTimer = 7,
};

// Seconds the auto-save prompt counts down before it saves.
inline constexpr int kAutoSaveSeconds = 15;

// Which procedure runs; also the log category of what it does.
enum OperationCode : int {
  kIdle = 0,
  kMeasureGamma = 1,
  kMeasureColor = 2,
  kMeasureColorTemperature = 3,
  kVerify = 4,  // the verification run: ΔE2000 of a patch set against the colour-space targets
  kCalibrateColorTemperature = 10,
  kStartGammaCalibration = 11,
  kCalibrateGamma = 12,
  kCalibrateUniformity = 13,
  kCalibrateColorSpace = 14,
  kCalibrateQuickLut = 16,
  kReadRgbGains = 15,
  kRemeasureGamma = 17,
  kChangeInputSource = 20,
  kCalibrateAdcRgb = 21,
  kCalibrateAdcYpbpr = 22,
  kAging = 50,
  kSingleMeasurement = 224,
};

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
