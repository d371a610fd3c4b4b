// One simulated panel with the monitor and every meter looking at it: the bench of the tests,
// the front ends' simulation mode and tintra-sim.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/in_process_serial.h"
#include "sim/meters/ca_meter.h"
#include "sim/meters/k10_meter.h"
#include "sim/meters/simulated_jeti.h"
#include "sim/meters/simulated_spyder.h"
#include "sim/monitor/simulated_monitor.h"
#include "sim/panel/panel.h"

namespace tintra::sim {

// The names the simulated serial devices carry in the port lists.
inline constexpr const char* kSimMonitorPort = "SIM Monitor";
inline constexpr const char* kSimCa210Port = "SIM CA-210";
inline constexpr const char* kSimCa310Port = "SIM CA-310";
inline constexpr const char* kSimCa410Port = "SIM CA-410";
inline constexpr const char* kSimK10Port = "SIM K-10";

class SimulatedBench {
 public:
  // Builds the bench on `loop` (virtual or real time) with the panel switched on now; `seed`
  // makes its noise and warm-up repeatable. The devices' serial wires are attached to `ports`
  // under the names above; `identity` tells this bench's monitor from others.
  SimulatedBench(EventLoop& loop, InProcessPortOpener& ports, std::uint32_t seed = 1,
                 PanelTraits traits = {}, MonitorIdentity identity = {});
  SimulatedBench(const SimulatedBench&) = delete;
  SimulatedBench& operator=(const SimulatedBench&) = delete;

  // The serial ports of the bench, monitor first, as the port list should show them.
  static std::vector<std::string> portNames();
  static const char* portNameOf(CaModel model);

  Panel& panel() { return panel_; }
  SimulatedMonitor& monitor() { return monitor_; }
  CaMeter& ca(CaModel model);
  K10Meter& k10() { return k10_; }
  // The JETI and Spyder4 meters, reached through their library interfaces.
  SimulatedJeti& jeti() { return jeti_; }
  SimulatedSpyder& spyder() { return spyder_; }

 private:
  Panel panel_;
  SimulatedMonitor monitor_;
  std::array<std::unique_ptr<CaMeter>, 3> caMeters_;
  K10Meter k10_;
  SimulatedJeti jeti_;
  SimulatedSpyder spyder_;
};

}  // namespace tintra::sim
