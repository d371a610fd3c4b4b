// What the watch over the calibrations logs when it ends one.
#pragma once

namespace tintra {

inline constexpr const char* kCalibrationMonitorSilent =
    "Calibration stopped: the monitor does not answer.";
inline constexpr const char* kCalibrationMeterSilent =
    "Calibration stopped: the colorimeter does not answer.";

}  // namespace tintra
