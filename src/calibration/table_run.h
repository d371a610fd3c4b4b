// What the colour-space search and the quick LUT share: the working folder and its lock, the
// monitor's LUT set-up, the colour-space list's results, the run's progress, the tables a run
// completed, and the ways a table run ends (each told to the runner as a typed outcome).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_close.h"
#include "calibration/calibration_plan.h"
#include "calibration/color_space_lut.h"
#include "calibration/color_space_results.h"
#include "color/hdr_target.h"
#include "monitor/monitor_protocol.h"
#include "platform/folder_lock.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

class ComboBox;
class Edit;
class ListView;
class ProgressBar;

// What a table run reads from the Calibration page and the settings.
struct ColorSpaceInputs {
  std::uint8_t colorSpaceMask = 0;  // bit k selects standard k
  bool nativeOnly = false;
  int targetLuminance = 120;  // cd/m²
  double targetGamma = 2.2;
  Millis measurementDelayMs = 1000;
  // The quick LUT makes this HDR table instead of the standards' (the display range from its
  // panel model).
  std::optional<HdrIntent> hdr;
  int backlightLevel = 100;  // the monitor's own level, set again when a run that changed it ends
};

// The Calibration page's controls a table run writes.
struct ColorSpaceControls {
  ListView& colorSpaceList;
  ComboBox& colorSpaceChoice;
  ProgressBar& progress;
  Edit& progressText;
};

// What the window gives the table runs besides the run environment.
struct TableRunContext {
  RunEnvironment env;
  ColorSpaceControls controls;
  std::function<ColorSpaceInputs()> inputs;  // read when a run starts
  const std::filesystem::path& folder;       // where the tables, "Start.txt" and the state go
  const std::string& monitorId;
  CalibrationRun& run;  // the calibration run a table run is the last stage of
  // The calibration run's failure ending: the notice, idle, "Ready..", the controls unlocked.
  std::function<void()> failCalibration;
  // The calibration run's close on a stop or a silent device.
  CalibrationClose close;
  // The backlight level a run's tables were made at, kept with the calibration data.
  std::function<void(int level)> keepBacklight;
};

// A table a run completed: written, and for the quick LUT checked on the monitor too.
struct CompletedTable {
  ColorStandard standard;
  std::filesystem::path file;
  // Nodes whose target lies outside what the panel shows, of those the run measured: each takes
  // the nearest colour the panel can make.
  int nodesOutOfReach = 0;
  // An HDR table's intent, its display range as modelled; its container is `standard` (BT.2020).
  std::optional<HdrIntent> hdr;
};

// The timer a step wants armed next.
struct TimerRequest {
  int timer = 0;
  Millis delay = 0;
};

inline constexpr const char* kStartMarkerName = "Start.txt";

class TableRun {
 public:
  explicit TableRun(TableRunContext context);

  // The run's first step: the page's choices read, the tables of the last run forgotten.
  void begin();

  RunEnvironment& env() { return ctx_.env; }
  RunState& state() { return ctx_.env.run(); }
  MonitorLink& monitor() { return monitor_; }
  const ColorSpaceInputs& inputs() const { return inputs_; }
  const ColorSpaceControls& controls() const { return ctx_.controls; }
  ColorSpaceResults& results() { return results_; }
  const ColorSpaceResults& results() const { return results_; }
  const std::filesystem::path& folder() const { return ctx_.folder; }
  std::string_view monitorId() const { return ctx_.monitorId; }
  const ColorReading& reading() const { return ctx_.env.reading; }
  // Sends `command` with `value`, logged under the running procedure, then sleeps `sleepMs`.
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void log(const std::string& text) { ctx_.env.log.LogLine(kLogSystem, text); }

  // The working folder locked for a run that will write tables, and what killed writers left
  // there cleared; false, with the reason in the log and told as `procedure`'s refused start,
  // when another run holds it.
  bool lockFolder(std::string_view procedure);
  void releaseFolder() { folderLock_.reset(); }

  // The monitor has entered the LUT set-up: every end of the run leaves it.
  void enteredLutSetUp() { lutSetUp_ = true; }
  // A run lost with its monitor (a disconnect) leaves nothing to undo at the next one.
  void forgetLutSetUp() { lutSetUp_ = false; }
  // Sets the backlight for the tables' measurements; the run's completion or failure sets the
  // monitor's own level again (a stop does so through the calibration run's close).
  void setBacklight(int level);
  // The tables of the run are made at `level`: kept with the calibration data.
  void keepBacklight(int level) {
    if (ctx_.keepBacklight) ctx_.keepBacklight(level);
  }

  // A node or patch done: the progress bar one step on and its percentage ("%3d%%").
  void showProgress();
  // The tables completed by the run going on, or by the last one, in the order completed.
  const std::vector<CompletedTable>& completedTables() const { return completed_; }
  void completedTable(ColorStandard standard, int nodesOutOfReach);
  void completedHdrTable(const std::filesystem::path& file, const HdrIntent& intent,
                         int nodesOutOfReach);
  // The final table of `standard` in the working folder.
  std::filesystem::path tableFile(ColorStandard standard) const;

  // No standard ticked ("Native" alone): the white point of the native colour space runs
  // instead, after zero offsets.
  TimerRequest handOverToWhitePoint();
  // Writes a file the run needs at `path` (through `write`, which logs its own "SYS:" line); when
  // it cannot, `procedure` fails saying so. False when it failed.
  bool writeOrFail(std::string_view procedure, const std::filesystem::path& path,
                   const std::function<bool()>& write);
  // Creates "Start.txt" in the working folder, or empties it; the run fails when it cannot.
  bool writeStartMarker(std::string_view procedure);

  // The endings. The last table done: offsets zero, the monitor's gamma for the target gamma,
  // out of calibration mode, idle, "Ready..", the controls unlocked and the stage complete.
  TimerRequest complete(std::string_view procedure);
  // The run fails: the monitor out of the LUT set-up and the calibration run's failure ending.
  void fail(std::string_view procedure, FailureKind kind, const std::string& reason);
  // The operator's stop, and the runner's end of a run whose monitor or meter fell silent.
  void stop(std::string_view procedure) { end(procedure, RunEnd::StoppedByOperator); }
  void endOnSilentDevice(std::string_view procedure, RunEnd silent);

 private:
  void end(std::string_view procedure, RunEnd how);
  void restoreBacklight();

  TableRunContext ctx_;
  MonitorLink monitor_;
  ColorSpaceInputs inputs_;
  ColorSpaceResults results_;
  bool lutSetUp_ = false;          // the monitor is in the LUT set-up
  bool backlightChanged_ = false;  // the run set a level of its own
  std::optional<FolderLock> folderLock_;
  std::vector<CompletedTable> completed_;
};

// A procedure that runs on a table run under one operation code: its name, its code, and its
// stop and silent-device endings, all through the table run.
class TableProcedure : public Procedure, public JournalledRun {
 public:
  TableProcedure(TableRun& tables, std::string_view name, int operationCode)
      : tables_(tables), name_(name), operationCode_(operationCode) {}

  std::string_view name() const override { return name_; }
  std::vector<int> operationCodes() const override { return {operationCode_}; }
  void stop() override { tables_.stop(name_); }
  void endOnSilentDevice(RunEnd silent) override { tables_.endOnSilentDevice(name_, silent); }
  bool running() const override { return tables_.state().OperationCode == operationCode_; }
  JournalledRun* journalled() override { return this; }
  // Logs why and fails the run, as a table it cannot write does.
  void endOnLostJournal(const std::string& reason) override {
    tables_.log(reason);
    tables_.fail(name_, FailureKind::FileNotWritten, reason);
  }

 protected:
  TableRun& tables_;

 private:
  std::string_view name_;
  int operationCode_;
};

}  // namespace tintra
