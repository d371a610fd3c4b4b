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
#include "pages/calibration_ids.h"
#include "platform/controls.h"
#include "platform/in_process_serial.h"
#include "platform/log_sink.h"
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
      : procedure_(procedure), bench_(loop, ports_), folder_(folder) {
    link_.portName = sim::kSimMonitorPort;
    Open(link_, ports_);
    SetUpColorSpaceList(list_);
    for (const char* name : calib::kStandardChoiceNames) choice_.addItem(name);
    results.Reset();
    inputs.colorSpaceMask = mask;
    int count = 0;
    for (int k = 0; k < kColorStandardCount; ++k) count += (mask >> k) & 1;
    progressTotal = quick() ? QuickLutProgressTotal(count) : count * kCubeEntries;
    progress_.setRange(0, progressTotal);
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
  RecordingLog log;
  ColorSpaceSearch search;
  QuickLutRun quickRun;
  ColorSpaceResults results;
  ColorSpaceInputs inputs;
  int OperationCode = kIdle;
  std::uint32_t OperationStep = 0;
  std::int32_t ProgressCount = 0;
  std::int32_t progressTotal = 0;
  ColorReading reading;
  std::vector<NodeMiss> accepted;
  int failures = 0;
  int readings = 0;

 private:
  void onTimer(int id) {
    if (id == kRequestTimer) loop.setTimer(kCompletionTimer, kMeterWait);
    if (id != kCompletionTimer) return;
    const sim::Xyz light = bench_.panel().measure();
    const double sum = light.X + light.Y + light.Z;
    if (sum > 0.0) reading.SetFromChromaticity(light.X / sum, light.Y / sum, light.Y);
    ++readings;
    const std::int32_t before = ProgressCount;
    const int node = ColorSpaceStep::Decode(OperationStep).node();
    ColorSpaceContext context{{link_, loop, log},
                              OperationCode,
                              OperationStep,
                              ProgressCount,
                              progressTotal,
                              reading,
                              inputs,
                              {list_, choice_, progress_, text_},
                              results,
                              folder_,
                              [this] {
                                ++failures;
                                OperationCode = kIdle;
                              },
                              [] {},
                              "BENCH",
                              ResumePolicy::StartOver,
                              nullptr};
    const auto next = quick() ? StepQuickLut(context, quickRun) : StepColorSpace(context, search);
    if (!quick() && ProgressCount != before) recordAccepted(node);
    if (next) loop.setTimer(next->timer, next->delay);
  }
  void recordAccepted(int node) {
    const ColorReading& t = search.nodeTarget;
    const double dx = reading.x - t.x, dy = reading.y - t.y;
    const double dY =
        -10.0 * (std::sqrt(std::max(reading.lv, 0.0)) - std::sqrt(std::max(t.lv, 0.0)));
    accepted.push_back(
        {node, dx, dy, dY, std::abs(dx) < 0.002 && std::abs(dy) < 0.002 && std::abs(dY) <= 0.5});
  }

  bool quick() const { return procedure_ == Procedure::Quick; }

  Procedure procedure_;
  InProcessPortOpener ports_;
  sim::SimulatedBench bench_;
  SerialLink link_;
  std::filesystem::path folder_;
  ListView list_{calib::kColorSpaceList};
  ComboBox choice_{calib::kColorSpaceChoice};
  ProgressBar progress_{calib::kProgress};
  Edit text_{calib::kProgressText};
};

}  // namespace tintra
