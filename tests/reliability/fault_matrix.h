// The fault matrix: every procedure of the window against every fault the simulated devices can
// show, struck at the start or midway. One row per procedure says how an operator starts it, how
// to tell that it still runs and what a good run reaches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/simulated_window.h"
#include "meters/meter_type.h"

namespace tintra::reliability {

enum class Device { Monitor, Meter };

inline constexpr MeterType kMeterModels[] = {MeterType::Ca210, MeterType::Ca310,
                                             MeterType::Ca410, MeterType::K10,
                                             MeterType::Jeti,  MeterType::Spyder4};
enum class When { AtStart, Midway };

struct Fault {
  Device device;
  const char* kind;  // as `--fault` names it: "silence", "garbage" ...
};

class FaultBench;

struct Procedure {
  const char* name;
  bool meterFaultsApply;  // whether the procedure asks the meter anything
  Millis midway;          // virtual time after the start at which a midway fault strikes
  Millis bound;           // the procedure ends within this after the fault
  // Whether a run may go on working past `bound` (a run of many hours that the fault does not
  // stop); the cell then checks that it makes progress and stops it as the operator would.
  bool mayCarryOn = false;
  // The operator's choices before the start; the devices are connected.
  std::function<void(FaultBench&)> choose = [](FaultBench&) {};
  std::function<void(FaultBench&)> start;
  std::function<bool(FaultBench&)> running;
  // A measure of progress that grows while the procedure works.
  std::function<long(FaultBench&)> progress;
  // What a run on healthy devices reaches, checked after the reconnection.
  std::function<bool(FaultBench&)> succeeded;
  std::function<void(FaultBench&)> stop;
};

// Every procedure of the matrix, in the order of its rows.
const std::vector<Procedure>& Procedures();

// The window on the simulated bench with the helpers the rows use.
class FaultBench : public SimulatedWindow {
 public:
  using SimulatedWindow::bench;
  using SimulatedWindow::clickConnect;
  using SimulatedWindow::dir;
  using SimulatedWindow::lampLit;
  using SimulatedWindow::logText;
  using SimulatedWindow::loop;
  using SimulatedWindow::mainButton;
  using SimulatedWindow::prompts;
  using SimulatedWindow::readings;
  using SimulatedWindow::window;

  // Chooses `meter` on the Setup page, as the operator does before Connect.
  void chooseMeter(MeterType meter);
  void connectAndWait();
  // Disconnects when connected, then connects again and waits for the devices.
  void reconnect();
  void inject(const Fault& fault, MeterType meter);
  void clearFaults();

  Button& calibButton(int id);
  Button& measureButton(int id);
  Button& setupButton(int id);
  // Ticks or unticks a box as the operator would.
  static void setBox(Button& box, bool ticked);
  bool logs(const std::string& text) const { return logText().find(text) != std::string::npos; }
  bool connected() { return mainButton(main_window::kConnect).caption() == "Disconnect"; }

  Millis startedAt = 0;
  MeterType meter = MeterType::Ca310;
};

}  // namespace tintra::reliability
