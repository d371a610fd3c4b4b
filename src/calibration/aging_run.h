// The panel aging run: a white screen measured at a fixed period for a fixed time, each reading a
// line of the aging record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/monitor_protocol.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

struct AgingSettings {
  int timeMinutes = 0;          // the whole run
  int periodMinutes = 0;        // between two recorded readings
  bool calibrateAfter = false;  // a run that comes to its end starts the calibration
};

// What the run works with besides the run environment; everything is owned by the main window.
struct AgingContext {
  RunEnvironment env;
  std::function<AgingSettings()> settings;  // read when the run starts
  // The Setup page's progress bar: the seconds run of the run's total.
  std::function<void(int position, int total)> showProgress;
  // A run started (the controls locked, but its own Start/Stop) or ended (all unlocked).
  std::function<void(bool running)> onRunningChanged;
  // The Calibration page's "Calibrate", after a run that came to its end with calibrateAfter.
  std::function<void()> startCalibration;
};

class AgingRun final : public Procedure {
 public:
  static constexpr std::string_view kName = "aging";
  // The saved record holds the first lines; the log keeps every line of a longer run.
  static constexpr std::size_t kLineCapacity = 1000;

  explicit AgingRun(AgingContext context) : ctx_(std::move(context)) {}

  // The Setup page's "Start"/"Stop": starts a run, or stops the one going on; false, refused
  // through the runner, without both devices.
  bool StartOrStop();
  // The dispatcher's step for the aging code: one second of the run.
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kAging}; }
  void step(int) override { Step(); }
  void stop() override;
  // A device fallen silent ends the run with a "SYS:" line and the error sound.
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override { return ctx_.env.run().OperationCode == kAging; }

  // The record of the run going on, or of the last one.
  const std::vector<std::string>& lines() const { return lines_; }
  // Seconds run in the run going on, or in the last one.
  int elapsed() const { return tick_; }

 private:
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void begin();
  void record();
  // Idle, the controls unlocked and the idle cycle resumed; the caller tells the runner how.
  void end();

  AgingContext ctx_;
  AgingSettings settings_;
  std::vector<std::string> lines_;
  int tick_ = 0;        // seconds run
  int periodTick_ = 0;  // seconds since the last recorded reading
  int lineCount_ = 0;   // lines recorded in this run, kept or not
};

}  // namespace tintra
