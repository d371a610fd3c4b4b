// Continuing a colour-space calibration that was interrupted: the state saved after every
// accepted node, and whether a saved one fits the monitor and settings of a new run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calibration/color_space_lut.h"
#include "files/color_space_run_state.h"

namespace tintra {

// Beside the tables and their snapshots.
inline constexpr const char* kRunStateFileName = "ColorSpaceCalibration.state";

// What a new run does with a saved state that fits it.
enum class ResumePolicy {
  Ask,        // asks the operator; a state that does not fit is passed over
  Resume,     // resumes without asking; a state that does not fit, or none, ends the run
  StartOver,  // removes it
};

// What the run is made with, to compare with a saved state.
struct RunIdentity {
  std::string_view monitorId;
  std::uint8_t colorSpaceMask = 0;
  int targetLuminance = 0;
  double targetGamma = 0.0;
};

// The state of a run that goes on at node `nextNode` of `standard`, its table so far in `lut`.
ColorSpaceRunState RunStateAt(const RunIdentity& run, int standard, int nextNode,
                              const ColorSpaceLut& lut);

// Why `state` cannot be continued by `run`; nothing when it can.
std::optional<std::string> ResumeMismatch(const ColorSpaceRunState& state, const RunIdentity& run);

// The state saved in `folder` that `run` may continue, or the message that says why there is
// none to continue.
std::variant<ColorSpaceRunState, std::string> ResumableRun(const std::filesystem::path& folder,
                                                           const RunIdentity& run);

// "Resume the BT.709 calibration at node N of 4913?", N counted from 1.
std::string ResumeQuestion(const ColorSpaceRunState& state);

// Replaces the saved state whole (written aside, then renamed over it); false when it cannot.
bool SaveRunState(const std::filesystem::path& folder, const ColorSpaceRunState& state);
// The "SYS:" text when the state cannot be saved.
std::string UnsavedRunStateMessage(const std::filesystem::path& folder);
void RemoveRunState(const std::filesystem::path& folder);

}  // namespace tintra
