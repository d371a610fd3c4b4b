// What the watch over the calibrations and the aging run logs when it ends one.
#pragma once

namespace tintra {

inline constexpr const char* kCalibrationMonitorSilent =
    "Calibration stopped: the monitor does not answer.";
inline constexpr const char* kCalibrationMeterSilent =
    "Calibration stopped: the colorimeter does not answer.";
inline constexpr const char* kAgingMonitorSilent = "Aging stopped: the monitor does not answer.";
inline constexpr const char* kAgingMeterSilent = "Aging stopped: the colorimeter does not answer.";

}  // namespace tintra
