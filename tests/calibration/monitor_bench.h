// The simulated monitor on an open link with the Calibration page and a recording log: what the
// ADC calibration and the data copy work with, without the main window.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/in_process_serial.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"
#include "platform/serial_link.h"
#include "platform/sound.h"
#include "platform/virtual_event_loop.h"
#include "settings/calibration_page.h"
#include "sim/bench/simulated_bench.h"

namespace tintra {

struct MonitorBench {
  MonitorBench() {
    link.portName = sim::kSimMonitorPort;
    Open(link, ports);
    page.OnInitDialog();
    loop.setTimerHandler([this](int id) { fired.push_back({id, loop.now()}); });
  }
  MonitorLink monitor() { return {link, loop, log}; }
  bool logged(const std::string& line) const {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
  }
  // Commands the monitor took since `from`, as (code, first parameter byte).
  std::vector<std::pair<int, int>> commands(std::size_t from = 0) {
    std::vector<std::pair<int, int>> sent;
    const auto& frames = bench.monitor().frames();
    for (std::size_t i = from; i < frames.size(); ++i) {
      if (frames[i].frameClass == sim::FrameClass::Command)
        sent.emplace_back(frames[i].code,
                          frames[i].parameters.empty() ? -1 : frames[i].parameters[0]);
    }
    return sent;
  }

  struct Fired {
    int id;
    Millis at;
  };
  VirtualEventLoop loop;
  InProcessPortOpener ports;
  sim::SimulatedBench bench{loop, ports};
  SerialLink link;
  RecordingLog log;
  ScriptedPrompts prompts;
  RecordingSound sound;
  Ccalib page{loop, prompts};
  std::vector<Fired> fired;
};

}  // namespace tintra
