// A fault the operator of a simulated bench asks for on the command line: which device, what
// kind and when ("meter:silence@30").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/event_loop.h"
#include "sim/meters/meter_fault.h"
#include "sim/monitor/simulated_monitor.h"

namespace tintra::sim {

struct PlannedFault {
  bool onMonitor = false;
  MonitorFault monitorFault = MonitorFault::None;
  MeterFault meterFault = MeterFault::None;
  Millis at = 0;  // ms after the start
};

// What --fault takes and its kinds, for usage texts.
inline constexpr const char* kFaultOptionHelp =
    "--fault DEVICE:KIND[@SECONDS] switches a fault on, at once or SECONDS after the start;\n"
    "DEVICE is monitor or meter; KIND is silence, garbage, truncated, late, error or vanish,\n"
    "and for the monitor also nosignal, drop-writes (writes of what it keeps are lost) and\n"
    "corrupt-writes (they arrive with a bit flipped); repeatable";

// "DEVICE:KIND[@SECONDS]" as a planned fault, or a message saying what is wrong with it.
std::variant<PlannedFault, std::string> PlannedFaultOf(std::string_view text);

// Switches the fault on at its time: on the monitor, or through `setMeterFault` on the meter in
// use.
void ScheduleFault(EventLoop& loop, const PlannedFault& fault, SimulatedMonitor& monitor,
                   std::function<void(MeterFault)> setMeterFault);

}  // namespace tintra::sim
