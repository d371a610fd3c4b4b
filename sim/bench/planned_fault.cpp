#include "sim/bench/planned_fault.h"

namespace tintra::sim {
namespace {

struct MonitorFaultName {
  std::string_view name;
  MonitorFault fault;
};
constexpr MonitorFaultName kMonitorFaults[] = {
    {"none", MonitorFault::None},
    {"silence", MonitorFault::Silent},
    {"garbage", MonitorFault::Garbage},
    {"truncated", MonitorFault::Truncated},
    {"late", MonitorFault::Late},
    {"error", MonitorFault::ErrorReply},
    {"vanish", MonitorFault::Disconnected},
    {"nosignal", MonitorFault::NoInputSignal},
    {"drop-writes", MonitorFault::DropWrites},
    {"corrupt-writes", MonitorFault::CorruptWrites},
};
constexpr std::size_t kMostSecondDigits = 9;

std::optional<Millis> seconds(std::string_view text) {
  if (text.empty() || text.size() > kMostSecondDigits ||
      text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  return static_cast<Millis>(std::stoul(std::string(text))) * 1000;
}

}  // namespace

std::variant<PlannedFault, std::string> PlannedFaultOf(std::string_view text) {
  const auto colon = text.find(':');
  const auto at = text.find('@');
  if (colon == text.npos || (at != text.npos && at < colon))
    return "--fault wants DEVICE:KIND, not \"" + std::string(text) + "\"";
  PlannedFault planned;
  const std::string_view device = text.substr(0, colon);
  const std::string_view kind =
      text.substr(colon + 1, at == text.npos ? text.npos : at - colon - 1);
  if (at != text.npos) {
    const auto when = seconds(text.substr(at + 1));
    if (!when)
      return "--fault: \"" + std::string(text.substr(at + 1)) + "\" is not a number of seconds";
    planned.at = *when;
  }
  if (device == "monitor") {
    planned.onMonitor = true;
    for (const auto& [name, fault] : kMonitorFaults) {
      if (name == kind) return planned.monitorFault = fault, planned;
    }
  } else if (device == "meter") {
    if (const auto fault = meterFaultNamed(kind)) return planned.meterFault = *fault, planned;
  } else {
    return "--fault: unknown device \"" + std::string(device) + "\" (monitor or meter)";
  }
  return "--fault: unknown fault \"" + std::string(kind) + "\" for the " + std::string(device);
}

void ScheduleFault(EventLoop& loop, const PlannedFault& fault, SimulatedMonitor& monitor,
                   std::function<void(MeterFault)> setMeterFault) {
  loop.scheduleDeviceEvent(fault.at, [fault, &monitor, setMeter = std::move(setMeterFault)] {
    if (fault.onMonitor) {
      monitor.setFault(fault.monitorFault);
    } else {
      setMeter(fault.meterFault);
    }
  });
}

}  // namespace tintra::sim
