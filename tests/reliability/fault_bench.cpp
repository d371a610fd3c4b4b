#include <variant>

#include "cli/bench_session.h"
#include "fault_matrix.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"
#include "sim/bench/planned_fault.h"

namespace tintra::reliability {
namespace {

constexpr Millis kConnectLimit = 30'000;

}  // namespace

void FaultBench::chooseMeter(MeterType chosen) {
  meter = chosen;
  choose(std::string(MeterTypeName(chosen)), cli::SimulatedMeterPort(chosen));
  if (chosen == MeterType::Jeti) {
    setupButton(setup::kSearch).click();
    loop.runFor(0);
  }
}

void FaultBench::connectAndWait() {
  const int before = readings;
  clickConnect();
  loop.runUntil([this, before] { return readings > before && !window->identifying(); },
                kConnectLimit);
}

void FaultBench::reconnect() {
  if (connected()) clickConnect();
  loop.runFor(1000);
  connectAndWait();
}

void FaultBench::inject(const Fault& fault, MeterType model) {
  const std::string text =
      std::string(fault.device == Device::Monitor ? "monitor:" : "meter:") + fault.kind;
  const auto planned = sim::PlannedFaultOf(text);
  ASSERT_TRUE(std::holds_alternative<sim::PlannedFault>(planned)) << text;
  const auto& f = std::get<sim::PlannedFault>(planned);
  if (f.onMonitor) {
    bench.monitor().setFault(f.monitorFault);
  } else {
    cli::MeterFaultSwitch(bench, model)(f.meterFault);
  }
}

void FaultBench::clearFaults() {
  bench.monitor().setFault(sim::MonitorFault::None);
  for (MeterType model : kMeterModels) cli::MeterFaultSwitch(bench, model)(sim::MeterFault::None);
}

Button& FaultBench::calibButton(int id) {
  return window->calibrationPage().controls().get<Button>(id);
}
Button& FaultBench::measureButton(int id) {
  return window->measurePage().controls().get<Button>(id);
}
Button& FaultBench::setupButton(int id) {
  return window->setupPage().controls().get<Button>(id);
}

void FaultBench::setBox(Button& box, bool ticked) {
  if (box.isChecked() != ticked) box.click();
}

}  // namespace tintra::reliability
