// The shared endings of the calibrations: success with the auto-save prompt, failure with its
// notice, the close of a run, and the stop by the operator or a silent device.
#pragma once

#include <string>
#include <string_view>

#include "calibration/calibration_context.h"
#include "run/device_watch.h"

namespace tintra {

// What the colour calibrations are called in outcomes.
inline constexpr std::string_view kCalibrationName = "calibration";

// What a calibration logs when the operator stops it, or when it ends because its monitor or
// meter fell silent.
inline constexpr const char* kCalibrationStoppedByUser = "Calibration stopped by user.";
inline constexpr const char* kCalibrationMonitorSilent =
    "Calibration stopped: the monitor does not answer.";
inline constexpr const char* kCalibrationMeterSilent =
    "Calibration stopped: the colorimeter does not answer.";

// Success: the auto-save prompt counts down (with the success sound when "Audio Alarm" is on),
// or, with "Measure after calibration", the data is saved and a measurement run starts.
void FinishCalibration(CalibrationContext& context);
// Failure: the failure notice (with the failure sound when "Audio Alarm" is on); a running
// procedure is ended, its tables kept as they are.
void FailCalibration(CalibrationContext& context);
// A stage of the run has ended as it should: the next stage of the run's plan starts (its step
// in this tick when it comes later in the dispatch list, otherwise at the next request tick), or,
// after the last, the run closes and completes.
void CompleteCalibrationStage(CalibrationContext& context);
// The close of a successful run: the procedure state to 0, CalibrationExecution off, the
// monitor back to its picture, "Ready..", the controls unlocked, then FinishCalibration.
void CloseCalibrationRun(CalibrationContext& context);
// The end of a run the operator stopped or whose device fell silent: the procedure state to 0,
// the page's backlight again, CalibrationExecution off, "Ready..", `message` as the newest "SYS:"
// line and the controls unlocked.
void StopCalibration(CalibrationContext& context, std::string_view message);
// StopCalibration for a run that `end` ended (the operator's stop or a silent device), with the
// line that says so; returns that line.
std::string EndStoppedCalibration(CalibrationContext& context, RunEnd end);

}  // namespace tintra
