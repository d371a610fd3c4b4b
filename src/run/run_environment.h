// What every procedure works with, and no page: the devices, the loop, the log, sound, prompts,
// the lamps, the control lock and the runner (its run state and the outcome of a run).
#pragma once

#include <functional>
#include <string_view>

#include "meters/color_reading.h"
#include "monitor/monitor_link.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"
#include "platform/serial_link.h"
#include "platform/sound.h"
#include "run/procedure_runner.h"

namespace tintra {

// The modes of the control lock: what stays usable while a procedure runs.
enum class ControlLock : int {
  Unlocked = 0,
  Measuring = 1,    // a measurement pass, verification or uniformity from the Measure page
  Calibrating = 2,  // a calibration, copy or monitor procedure
};

struct RunEnvironment {
  EventLoop& loop;
  LogSink& log;
  Sound& sound;
  Prompts& prompts;
  SerialLink& monitorSerial;
  ShownPatch* shownPatch;       // what the monitor shows, kept up to date by what is sent
  const ColorReading& reading;  // the newest reading
  ProcedureRunner& runner;
  std::function<bool()> monitorConnected;  // the connection lamps
  std::function<bool()> meterConnected;
  std::function<void(bool enable, ControlLock mode)> lockControls;

  RunState& run() const { return runner.state(); }
  // True when both devices are there; otherwise the error sound, the "SYS:" line naming what is
  // missing, and the start of `procedure` refused through the runner with that reason.
  bool requireDevices(std::string_view procedure) const;
  MonitorLink monitor() const { return {monitorSerial, loop, log, shownPatch}; }
};

}  // namespace tintra
