// The colour-space calibration (or the quick LUT) alone on the simulated bench, on the virtual
// clock: the monitor is the simulated one behind its serial link, and each completion tick reads
// the panel as the meter would, then calls the step and arms what it asks for.
#pragma once

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/app_ids.h"
#include "calibration/color_space_calibration.h"
#include "calibration/quick_lut/quick_lut_calibration.h"
#include "calibration/table_run_harness.h"
#include "platform/in_process_serial.h"
#include "platform/virtual_event_loop.h"
#include "sim/bench/simulated_bench.h"

namespace tintra {

// How far an accepted node's reading lies from its target.
struct NodeMiss {
  int node;
  double dx, dy, dY;  // CIE 1931 chromaticity and the step's -10 (√Ym − √Yt)
  bool closeEnough;   // within 0.002 in x and y and 0.5 in dY
};

class ColorSpaceBench {
 public:
  static constexpr Millis kMeterWait = 1350;  // the CA meter's measurement wait

  enum class Procedure { Search, Quick };

  ColorSpaceBench(const std::filesystem::path& folder, std::uint8_t mask,
                  Procedure procedure = Procedure::Search)
      : bench_(loop, ports_),
        procedure_(procedure),
        parts_(loop, link_, folder, progressTotalOf(mask, procedure)),
        search_(parts_.tables),
        quick_(parts_.tables) {
    link_.portName = sim::kSimMonitorPort;
    Open(link_, ports_);
    parts_.inputs.colorSpaceMask = mask;
    search_.resume = ResumePolicy::StartOver;
    parts_.runner.add(search_);
    parts_.runner.add(quick_);
    loop.setTimerHandler([this](int id) { onTimer(id); });
  }

  // Starts as the calibration start does and runs until the procedure leaves its code.
  bool run(Millis limit) {
    const int code = quick() ? kCalibrateQuickLut : kCalibrateColorSpace;
    OperationCode = code;
    OperationStep = 0;
    loop.setTimer(kRequestTimer, 1500);
    return loop.runUntil([this, code] { return OperationCode != code; }, limit);
  }

  VirtualEventLoop loop;

 private:
  InProcessPortOpener ports_;
  sim::SimulatedBench bench_;
  SerialLink link_;
  Procedure procedure_;
  TableRunHarness parts_;
  ColorSpaceCalibration search_;
  QuickLutCalibration quick_;

 public:
  RecordingLog& log = parts_.log;
  const ColorSpaceSearch& search = search_.search();
  const QuickLutRun& quickRun = quick_.run();
  const ColorSpaceResults& results = parts_.tables.results();
  ColorSpaceInputs& inputs = parts_.inputs;
  int& OperationCode = parts_.runner.state().OperationCode;
  std::uint32_t& OperationStep = parts_.runner.state().OperationStep;
  std::int32_t& ProgressCount = parts_.runner.state().ProgressCount;
  const std::optional<RunOutcome>& outcome = parts_.runner.lastOutcome();
  const TableRun& tables = parts_.tables;
  std::vector<NodeMiss> accepted;
  int& failures = parts_.failures;
  const std::optional<int>& keptBacklight = parts_.keptBacklight;
  int readings = 0;

 private:
  static std::int32_t progressTotalOf(std::uint8_t mask, Procedure procedure) {
    int count = 0;
    for (int k = 0; k < kColorStandardCount; ++k) count += (mask >> k) & 1;
    return procedure == Procedure::Quick ? QuickLutProgressTotal(count) : count * kCubeEntries;
  }
  // The meter's reading of the panel, then the procedure's step, as the completion tick runs it.
  void onTimer(int id) {
    if (id == kRequestTimer) loop.setTimer(kCompletionTimer, kMeterWait);
    if (id != kCompletionTimer) return;
    const sim::Xyz light = bench_.panel().measure();
    const double sum = light.X + light.Y + light.Z;
    if (sum > 0.0) parts_.reading.SetFromChromaticity(light.X / sum, light.Y / sum, light.Y);
    ++readings;
    const std::int32_t before = ProgressCount;
    const int node = ColorSpaceStep::Decode(OperationStep).node();
    parts_.runner.dispatch();
    if (!quick() && ProgressCount != before) recordAccepted(node);
  }
  void recordAccepted(int node) {
    const ColorReading& reading = parts_.reading;
    const ColorReading& t = search.nodeTarget;
    const double dx = reading.x - t.x, dy = reading.y - t.y;
    const double dY =
        -10.0 * (std::sqrt(std::max(reading.lv, 0.0)) - std::sqrt(std::max(t.lv, 0.0)));
    accepted.push_back(
        {node, dx, dy, dY, std::abs(dx) < 0.002 && std::abs(dy) < 0.002 && std::abs(dY) <= 0.5});
  }

  bool quick() const { return procedure_ == Procedure::Quick; }
};

}  // namespace tintra
