// A simulated monitor on its own wire, opened as the program's monitor link.
#pragma once

#include <string>

#include "monitor/monitor_link.h"
#include "platform/in_process_serial.h"
#include "platform/virtual_event_loop.h"
#include "sim/monitor/simulated_monitor.h"
#include "sim/panel/panel.h"

namespace tintra {

struct SimulatedMonitorBench {
  SimulatedMonitorBench(VirtualEventLoop& loop, std::uint32_t seed,
                        sim::MonitorIdentity identity = {})
      // Warm units: two monitors show the same light for the same colour data only once both
      // have settled.
      : panel(loop, seed, sim::PanelTraits{.coldStart = false}),
        device(loop, panel, seed, std::move(identity)),
        monitor{link, loop, log} {
    opener.attach("SIM Monitor", device.wire());
    link.portName = "SIM Monitor";
    Open(link, opener);
  }

  sim::Panel panel;
  sim::SimulatedMonitor device;
  InProcessPortOpener opener;
  SerialLink link;
  RecordingLog log;
  MonitorLink monitor;
};

}  // namespace tintra
