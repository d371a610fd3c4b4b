// The ADC calibration's steps alone on the simulated monitor: each step's commands, log lines,
// next step and request delay.
#include "calibration/adc_calibration.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/app_ids.h"
#include "monitor/monitor_commands.h"
#include "monitor_bench.h"
#include "settings/calibration_ids.h"

namespace tintra {
namespace {

struct Case {
  const char* name;
  int code;
  std::uint32_t step;
  std::function<void(MonitorBench&)> arrange;
  int codeAfter;
  std::uint32_t stepAfter;
  Millis delay;
  const char* line;  // a line the step logs
};

TEST(AdcCalibrationSteps, EachStepAsksActsAndMovesOn) {
  auto input = [](std::uint32_t source) {
    return [source](MonitorBench& b) {
      MonitorLink link = b.monitor();
      SendMonitorCommand(link, kIdle, MonitorCommand::SetInputSource, source, 0);
      b.loop.runFor(2000);  // the signal locks
    };
  };
  auto nothing = [](MonitorBench&) {};
  const Case cases[] = {
      {"digital input, RGB wanted", kCalibrateAdcRgb, 0, nothing, kCalibrateAdcRgb, 0, 3000,
       "SYS:Changed the input source to RGB!"},
      {"RGB input, YPbPr wanted", kCalibrateAdcYpbpr, 0, input(10), kCalibrateAdcYpbpr, 0, 3000,
       "SYS:Change the input source to YPbPr!"},
      {"the input wanted", kCalibrateAdcRgb, 0, input(10), kCalibrateAdcRgb, 1, 300,
       "SYS:Check input source"},
      {"a signal", kCalibrateAdcRgb, 1, input(10), kCalibrateAdcRgb, 2, 300, "SYS:Check Signal"},
      {"no signal", kCalibrateAdcRgb, 1,
       [](MonitorBench& b) { b.bench.monitor().setFault(sim::MonitorFault::NoInputSignal); }, kIdle,
       0, 300, "SYS:Fail: No input Signal!!"},
      {"pattern generator ready", kCalibrateAdcRgb, 2, input(10), kCalibrateAdcRgb, 3, 4000,
       "CAL: Draw custom pattern(0)"},
      {"pattern generator busy", kCalibrateAdcRgb, 2,
       [&input](MonitorBench& b) {
         input(10)(b);
         MonitorLink link = b.monitor();
         SendMonitorCommand(link, kIdle, MonitorCommand::StartAutoColorCalibration, 1, 20);
       },
       kCalibrateAdcRgb, 3, 100, nullptr},
      {"auto calibration", kCalibrateAdcRgb, 3, input(10), kCalibrateAdcRgb, 4, 3000,
       "CAL: Start Auto Color Calibration"},
      {"the end", kCalibrateAdcYpbpr, 4, nothing, kIdle, 0, 300,
       "SYS:ADC Calibration has complited"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonitorBench b;
    c.arrange(b);
    b.log.lines.clear();
    int code = c.code;
    std::uint32_t step = c.step;
    const std::int32_t total = 5;
    int unlocks = 0;
    AdcContext context{code,   step,
                       total,  b.monitor(),
                       b.page, [&unlocks](bool enable, int) { unlocks += enable ? 1 : 0; }};
    StepAdc(context);
    const Millis stepped = b.loop.now();
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(step, c.stepAfter);
    EXPECT_EQ(unlocks, c.codeAfter == kIdle ? 1 : 0);
    if (c.line) {
      EXPECT_TRUE(b.logged(c.line));
    }
    b.loop.runFor(5000);
    ASSERT_EQ(b.fired.size(), 1u);
    EXPECT_EQ(b.fired[0].id, kRequestTimer);
    EXPECT_EQ(b.fired[0].at - stepped, c.delay);
  }
}

TEST(AdcCalibrationSteps, ProgressFollowsTheStep) {
  MonitorBench b;
  int code = kCalibrateAdcRgb;
  std::uint32_t step = 3;
  const std::int32_t total = 5;
  AdcContext context{code, step, total, b.monitor(), b.page, [](bool, int) {}};
  StepAdc(context);
  EXPECT_EQ(b.page.controls().get<ProgressBar>(calib::kProgress).position(), 4);
  EXPECT_EQ(b.page.controls().get<Edit>(calib::kProgressText).text(), " 80%");
}

}  // namespace
}  // namespace tintra
