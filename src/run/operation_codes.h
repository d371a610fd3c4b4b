// The operation codes that say which procedure runs, and the timers of the measurement cycle that
// drives them.
#pragma once

namespace tintra {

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
  kVerify = 4,      // the verification run: ΔE2000 of a patch set against the colour-space targets
  kVerifyHdr = 5,   // the HDR verification: ΔE ITP of an HDR patch set through a table
  kMatchMeter = 9,  // a meter matching pass: white and the primaries read with one meter
  kCalibrateColorTemperature = 10,
  kStartGammaCalibration = 11,
  kCalibrateGamma = 12,
  kCalibrateUniformity = 13,
  kCalibrateColorSpace = 14,
  kCalibrateQuickLut = 16,
  kReadRgbGains = 15,
  kRemeasureGamma = 17,
  kRefineLut = 18,    // the refinement of a .cube table through readings taken through it
  kCheckWarmUp = 19,  // white and grey read in turn until the panel holds still
  kChangeInputSource = 20,
  kCalibrateAdcRgb = 21,
  kCalibrateAdcYpbpr = 22,
  kAging = 50,
  kSingleMeasurement = 224,
};

}  // namespace tintra
