// The ADC calibration alone on the simulated bench: each step's commands, log lines, next step and
// request delay, and a whole run.
#include "calibration/adc_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "calibration_bench.h"

namespace tintra {
namespace {

struct Case {
  const char* name;
  int code;
  std::uint32_t step;
  std::function<void(CalibrationBench&)> arrange;
  int codeAfter;
  std::uint32_t stepAfter;
  Millis delay;
  const char* line;  // a line the step logs
};

class AdcSteps : public CalibrationBench, public ::testing::WithParamInterface<Case> {
 public:
  void sendNow(MonitorCommand command, std::uint32_t value, Millis wait) {
    MonitorLink monitor{link, loop, log};
    SendMonitorCommand(monitor, kIdle, command, value, wait);
  }
  void signalLost() { bench.monitor().setFault(sim::MonitorFault::NoInputSignal); }
  void inputLocked(std::uint32_t source) { sendNow(MonitorCommand::SetInputSource, source, 2000); }
  double worstResidual(sim::InputKind kind) {
    double worst = 0.0;
    for (int channel = 0; channel < 3; ++channel) {
      const auto r = bench.monitor().analogueInputs().residual(kind, channel, loop.now());
      worst = std::max({worst, std::abs(r.offset), std::abs(r.gain)});
    }
    return worst;
  }
};

std::function<void(CalibrationBench&)> onInput(std::uint32_t source) {
  return [source](CalibrationBench& b) { static_cast<AdcSteps&>(b).inputLocked(source); };
}

const Case kCases[] = {
    {"DigitalInputWithRgbWanted", kCalibrateAdcRgb, 0, [](CalibrationBench&) {}, kCalibrateAdcRgb,
     0, 3000, "SYS:Changed the input source to RGB!"},
    {"RgbInputWithYpbprWanted", kCalibrateAdcYpbpr, 0, onInput(10), kCalibrateAdcYpbpr, 0, 3000,
     "SYS:Change the input source to YPbPr!"},
    {"TheInputWanted", kCalibrateAdcRgb, 0, onInput(10), kCalibrateAdcRgb, 1, 300,
     "SYS:Check input source"},
    {"ASignal", kCalibrateAdcRgb, 1, onInput(10), kCalibrateAdcRgb, 2, 300, "SYS:Check Signal"},
    {"NoSignal", kCalibrateAdcRgb, 1,
     [](CalibrationBench& b) { static_cast<AdcSteps&>(b).signalLost(); }, kIdle, 0, 300,
     "SYS:Fail: No input Signal!!"},
    {"PatternGeneratorReady", kCalibrateAdcRgb, 2, onInput(10), kCalibrateAdcRgb, 3, 4000,
     "CAL: Draw custom pattern(0)"},
    {"PatternGeneratorBusy", kCalibrateAdcRgb, 2,
     [](CalibrationBench& b) {
       auto& steps = static_cast<AdcSteps&>(b);
       steps.inputLocked(10);
       steps.sendNow(MonitorCommand::StartAutoColorCalibration, 1, 20);
     },
     kCalibrateAdcRgb, 3, 100, nullptr},
    {"AutoCalibration", kCalibrateAdcRgb, 3, onInput(10), kCalibrateAdcRgb, 4, 3000,
     "CAL: Start Auto Color Calibration"},
    {"TheEnd", kCalibrateAdcYpbpr, 4, [](CalibrationBench&) {}, kIdle, 0, 300,
     "SYS:ADC Calibration has complited"},
};

TEST_P(AdcSteps, AskActAndMoveOn) {
  const Case& c = GetParam();
  c.arrange(*this);
  log.lines.clear();
  std::vector<std::pair<int, Millis>> fired;
  loop.setTimerHandler([&](int id) { fired.emplace_back(id, loop.now()); });
  OperationCode = c.code;
  OperationStep = c.step;
  ProgressTotal = 5;
  host.controlsEnabled = false;
  adc.StepAdc();
  const Millis stepped = loop.now();
  EXPECT_EQ(OperationCode, c.codeAfter);
  EXPECT_EQ(OperationStep, c.stepAfter);
  EXPECT_EQ(host.controlsEnabled, c.codeAfter == kIdle);
  if (c.line) {
    EXPECT_TRUE(logged(c.line));
  }
  loop.runFor(5000);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, kRequestTimer);
  EXPECT_EQ(fired[0].second - stepped, c.delay);
}

INSTANTIATE_TEST_SUITE_P(EachStep, AdcSteps, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdcSteps, AWholeRunSwitchesTheInputAndTrimsIt) {
  ProgressTotal = 5;
  const double before = worstResidual(sim::InputKind::Ypbpr);
  start(kCalibrateAdcYpbpr);
  ASSERT_TRUE(runToEnd(60'000));
  EXPECT_EQ(bench.monitor().inputSource(), 8);
  EXPECT_TRUE(logged("SYS:ADC Calibration has complited"));
  EXPECT_TRUE(host.controlsEnabled);
  EXPECT_GT(before, 0.005);
  EXPECT_LT(worstResidual(sim::InputKind::Ypbpr), 0.0005);
  EXPECT_EQ(page.controls().get<ProgressBar>(calib::kProgress).position(), 4);
  EXPECT_EQ(page.controls().get<Edit>(calib::kProgressText).text(), " 80%");
}

TEST_F(AdcSteps, AMonitorThatNeverTellsItsInputIsNotSaidToHaveBeenSwitched) {
  for (const auto fault : {sim::MonitorFault::Silent, sim::MonitorFault::Garbage}) {
    bench.monitor().setFault(fault);
    log.lines.clear();
    ProgressTotal = 5;
    start(kCalibrateAdcRgb);
    ASSERT_TRUE(runToEnd(60'000));
    EXPECT_FALSE(logged("SYS:Changed the input source to RGB!"));
    EXPECT_TRUE(logged("SYS:No reply to the input source query: setting it to RGB."));
    EXPECT_TRUE(logged("SYS:Fail: the monitor does not report its input source."));
    EXPECT_TRUE(host.controlsEnabled);
  }
}

}  // namespace
}  // namespace tintra
