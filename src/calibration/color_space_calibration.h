// The colour-space calibration (operation code 14): a 17 × 17 × 17 node search per selected
// standard, measured in the native colour space, written as .cube tables.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "calibration/calibration_plan.h"
#include "calibration/color_space_lut.h"
#include "calibration/color_space_results.h"
#include "calibration/color_space_resume.h"
#include "meters/color_reading.h"
#include "monitor/monitor_link.h"
#include "platform/event_loop.h"

namespace tintra {

class ComboBox;
class Edit;
class ListView;
class Prompts;
class ProgressBar;

inline constexpr int kNodeSearchLimit = 200;  // search steps on one node before the run fails
inline constexpr const char* kStartMarkerName = "Start.txt";

// OperationStep of code 14: bits 0–7 the node's call count, 8–12 the red index, 13–17 green,
// 18–22 blue, 24–27 the standard (0 BT.709 … 5 BT.2020), 28–29 the opening reading pending.
struct ColorSpaceStep {
  // A run reads the display's full white and black once before its first node, in the state
  // every node is measured in: its reading journal then holds the white and black that colour
  // tools scale a profile to.
  enum class Opening { None, White, Black };

  int callCount = 0;
  int red = 0;
  int green = 0;
  int blue = 0;
  int standard = 0;
  Opening opening = Opening::None;

  static ColorSpaceStep Decode(std::uint32_t word);
  std::uint32_t encode() const;
  int node() const { return NodeNumber(red, green, blue); }
};

// The search state of the main window for this procedure.
struct ColorSpaceSearch {
  ColorSpaceLut lut{};
  ColorReading nodeTarget;  // the current node's target (x, y, u', v', Y)
  // Slot i: the i-th reading of the node and the patch it was taken with.
  std::array<ColorReading, kNodeSearchLimit + 1> nodeReadings{};
  std::array<LutTriple, kNodeSearchLimit + 1> nodeGains{};
  LutTriple nodeGainsCurrent{};   // the patch last drawn
  ColorReading nodeResult;        // the reading last taken
  LutTriple previousNodeGains{};  // the previous node's entry: the next node's first patch
  bool nodeAccepted = false;      // accepts the current or the next reading
  bool stateUnsaved = false;      // the run's state could not be saved (said once per run)
  std::string failure;            // why the last run failed, when it failed here
};

// What the procedure reads from the Calibration page and the settings.
struct ColorSpaceInputs {
  std::uint8_t colorSpaceMask = 0;  // bit k selects standard k
  bool nativeOnly = false;
  int targetLuminance = 120;  // cd/m²
  double targetGamma = 2.2;
  Millis measurementDelayMs = 1000;
};

// The Calibration page's controls the procedure writes.
struct ColorSpaceControls {
  ListView& colorSpaceList;
  ComboBox& colorSpaceChoice;
  ProgressBar& progress;
  Edit& progressText;
};

struct ColorSpaceContext {
  MonitorLink monitor;
  int& operationCode;
  std::uint32_t& operationStep;
  std::int32_t& progressCount;
  std::int32_t progressTotal;
  const ColorReading& reading;  // the newest reading
  ColorSpaceInputs inputs;
  ColorSpaceControls controls;
  ColorSpaceResults& results;
  std::filesystem::path folder;  // where the .cube files and "Start.txt" go
  std::function<void()> failCalibration;
  std::function<void()> unlockControls;
  // A run that starts while an interrupted one of this monitor is saved in `folder` resumes it
  // as `resume` says; the question goes through `prompts` (none: the state is passed over).
  std::string_view monitorId;
  ResumePolicy resume = ResumePolicy::Ask;
  Prompts* prompts = nullptr;
  // Set while a run has the monitor in the LUT set-up (none: not tracked), so that every end of
  // the run leaves it.
  bool* lutSetUp = nullptr;
  // The run this stage belongs to, told when the tables are done (the tables end every run).
  CalibrationRun* run = nullptr;
};

// The timer a step wants armed next.
struct TimerRequest {
  int timer = 0;
  Millis delay = 0;
};

// No standard ticked ("Native" alone): the white point of the native colour space runs instead,
// after zero offsets. Returns the request tick to arm.
TimerRequest HandOverToWhitePoint(ColorSpaceContext& context);

// A node or patch done: the progress bar one step on and its percentage ("%3d%%").
void ShowColorSpaceProgress(ColorSpaceContext& context);

// The end of the last table: offsets zero, the monitor's gamma for the target gamma, out of
// calibration mode, idle, "Ready.." and the controls unlocked. Returns the completion tick to arm.
TimerRequest CloseColorSpaceRun(ColorSpaceContext& context);

// Writes the file a table run needs at `path` (through `write`, which logs its own "SYS:" line);
// when it cannot, the run fails with `failure` saying so. False when it failed.
bool WriteOrFailRun(ColorSpaceContext& context, std::string& failure,
                    const std::filesystem::path& path, const std::function<bool()>& write);

// Creates "Start.txt" in the run's folder, or empties it; the run fails when it cannot.
bool WriteStartMarker(ColorSpaceContext& context, std::string& failure);

// One call per completion tick while OperationCode is 14. Returns the timer to arm, or nothing
// when the run failed (the failure ending arms its own).
std::optional<TimerRequest> StepColorSpace(ColorSpaceContext& context, ColorSpaceSearch& search);

}  // namespace tintra
