// A calibration procedure alone on the simulated bench, on the virtual clock: the pages and
// tables it works with, and a dispatcher that reads the panel and calls the running step.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_ids.h"
#include "calibration/adc_calibration.h"
#include "calibration/calibration_context.h"
#include "calibration/color_temperature_calibration.h"
#include "calibration/gamma_calibration.h"
#include "calibration/gamma_remeasurement.h"
#include "graphs/cgraph.h"
#include "monitor/monitor_commands.h"
#include "pages/calibration_ids.h"
#include "pages/calibration_page.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"
#include "pages/setup_page.h"
#include "platform/in_process_serial.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"
#include "platform/virtual_event_loop.h"
#include "sim/bench/simulated_bench.h"
#include "support/temp_directory.h"

namespace tintra {

class RecordingHost final : public CalibrationHost {
 public:
  void SetControlsEnabled(bool enable, int) override { controlsEnabled = enable; }
  void ShowSavePrompt() override { ++savePrompts; }
  void ShowFailureNotice() override { ++failureNotices; }
  void ShowColorSpaceTarget(int colorSpace) override { shownTargets.push_back(colorSpace); }
  void StartMeasurementAfterCalibration(bool) override { ++measurementsStarted; }
  // The re-measured ramp, fed to the graph as the Measure page feeds it.
  void StoreGammaReading(int step, const ColorReading& reading) override {
    gammaLevels.push_back(17.0 * (step - 1));
    gammaLuminances.push_back(reading.lv);
    if (graph) graph->FeedGammaPoints(0, gammaLevels, gammaLuminances);
  }
  void ShowGammaResult(const ColorReading&) override { ++gammaResultsShown; }

  CGraph* graph = nullptr;
  std::vector<double> gammaLevels;
  std::vector<double> gammaLuminances;
  int gammaResultsShown = 0;
  bool controlsEnabled = false;
  int savePrompts = 0;
  int failureNotices = 0;
  int measurementsStarted = 0;
  std::vector<int> shownTargets;
};

class CalibrationBench : public ::testing::Test {
 protected:
  static constexpr Millis kMeterWait = 1350;  // "MES" and the CA meter's measurement wait

  explicit CalibrationBench(sim::PanelTraits traits = {}, std::uint32_t seed = 1)
      : bench(loop, ports, seed, traits), setup(loop, prompts, log, {}, scratch.path(), 404) {
    link.portName = sim::kSimMonitorPort;
    Open(link, ports);
    setup.OnInitDialog();
    page.OnInitDialog();
    SetUpWhiteList(page.controls().get<ListView>(calib::kWhiteList), targets);
    loop.setTimerHandler([this](int id) { onTimer(id); });
    host.graph = &graph;
  }

  CalibrationContext context() {
    return {OperationCode,
            OperationStep,
            ProgressCount,
            ProgressTotal,
            probePosition,
            autoSaveCountdown,
            GammaStepCount,
            MeasuredGamma,
            PanelGamma,
            reading,
            run,
            loop,
            MonitorLink{link, loop, log},
            sound,
            host,
            page,
            setup,
            graph,
            targets,
            whiteGains,
            data};
  }

  // Starts a procedure as the calibration start does: its code, step 0, a request in 1500 ms.
  void start(int operationCode) {
    OperationCode = operationCode;
    OperationStep = 0;
    loop.setTimer(kRequestTimer, 1500);
  }
  bool runToEnd(Millis limit) {
    return loop.runUntil([this] { return OperationCode == kIdle; }, limit);
  }
  void tickOnly(std::initializer_list<int> rows) {
    for (auto& row : targets) row.ticked = false;
    for (const int row : rows) targets[static_cast<std::size_t>(row)].ticked = true;
  }
  void setTargetLuminance(int luminance) {
    targets = BuildWhiteTargets(luminance);
    ShowWhiteTargetLuminance(page.controls().get<ListView>(calib::kWhiteList), targets);
  }
  bool logged(const std::string& line) const {
    for (const auto& l : log.lines)
      if (l == line) return true;
    return false;
  }
  int loggedCount(const std::string& start) const {
    int count = 0;
    for (const auto& l : log.lines) count += l.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }

  VirtualEventLoop loop;
  InProcessPortOpener ports;
  sim::SimulatedBench bench;
  ScriptedPrompts prompts;
  TempDirectory scratch;
  RecordingLog log;
  tintra::Setup setup;
  Ccalib page{loop, prompts};
  CGraph graph{measure::kGraph};
  SerialLink link;
  RecordingSound sound;
  RecordingHost host;
  WhiteTargets targets = BuildWhiteTargets(120);
  std::array<GainTriple, kWhiteRowCount> whiteGains{};
  CalibrationData data;
  int OperationCode = kIdle;
  std::uint32_t OperationStep = 0;
  std::int32_t ProgressCount = 0;
  std::int32_t ProgressTotal = 100;
  int probePosition = 0;
  int autoSaveCountdown = 15;
  int GammaStepCount = 16;
  double MeasuredGamma = 0.0;
  double PanelGamma = 0.0;
  ColorReading reading;
  CalibrationRun run;  // none planned: each procedure ends the run itself
  ColorTemperatureCalibration white;
  GammaCalibration gamma;
  GammaRemeasurement regamma;
  // A meter that stops answering keeps the last reading it gave.
  bool meterSilent = false;
  int readingsTaken = 0;

 private:
  void onTimer(int id) {
    if (id == kRequestTimer) loop.setTimer(kCompletionTimer, kMeterWait);
    if (id != kCompletionTimer) return;
    if (OperationCode != kCalibrateGamma && !meterSilent) {
      const sim::Xyz light = bench.panel().measure();
      const double sum = light.X + light.Y + light.Z;
      if (sum > 0.0) reading.SetFromChromaticity(light.X / sum, light.Y / sum, light.Y);
      ++readingsTaken;
    }
    // The dispatch list's order, the code read afresh before each test.
    auto c = context();
    if (OperationCode == kCalibrateColorTemperature) white.StepColorTemperature(c);
    if (OperationCode == kStartGammaCalibration) gamma.StepGammaMeasure(c);
    if (OperationCode == kCalibrateGamma) gamma.StepGammaUpload(c);
    if (OperationCode == kRemeasureGamma) regamma.StepRegamma(c);
    if (OperationCode == kCalibrateAdcRgb || OperationCode == kCalibrateAdcYpbpr) StepAdc(c);
  }
};

}  // namespace tintra
