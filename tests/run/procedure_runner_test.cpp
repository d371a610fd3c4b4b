#include "run/procedure_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_event_loop.h"

namespace tintra {
namespace {

// A procedure that records what the runner asked of it.
class RecordingProcedure final : public Procedure {
 public:
  RecordingProcedure(RunState& state, std::vector<int> codes) : state_(state), codes_(codes) {}

  std::string_view name() const override { return "recording"; }
  std::vector<int> operationCodes() const override { return codes_; }
  void step(int operationCode) override { steps.push_back(operationCode); }
  void stop() override { state_.OperationCode = kIdle; }
  void endOnSilentDevice(RunEnd silent) override {
    ended.push_back(silent);
    state_.OperationCode = kIdle;
  }
  bool running() const override {
    for (int code : codes_)
      if (state_.OperationCode == code) return true;
    return false;
  }

  std::vector<int> steps;
  std::vector<RunEnd> ended;

 private:
  RunState& state_;
  std::vector<int> codes_;
};

// A procedure on a timer of its own, as the data copy and the identification after Connect run.
class TimedProcedure final : public Procedure {
 public:
  explicit TimedProcedure(bool blocks) : blocks_(blocks) {}

  std::string_view name() const override { return "timed"; }
  std::vector<int> operationCodes() const override { return {}; }
  void step(int) override {}
  void stop() override { runs = false; }
  void endOnSilentDevice(RunEnd) override { runs = false; }
  bool running() const override { return runs; }
  bool blocksOtherRuns() const override { return blocks_; }

  bool runs = false;

 private:
  bool blocks_;
};

constexpr DeviceSigns kAlive{true, true, true, true};
constexpr DeviceSigns kNoReading{true, true, true, false};

struct RunnerTest : ::testing::Test {
  VirtualEventLoop loop;
  int progressTicks = 0;
  ProcedureRunner runner{loop, [this] { ++progressTicks; }};
};

TEST_F(RunnerTest, DispatchRunsTheStepOfTheCodeTheStateNames) {
  RecordingProcedure gamma(runner.state(), {kStartGammaCalibration, kCalibrateGamma});
  runner.add(gamma);
  runner.state().OperationCode = kCalibrateGamma;
  runner.dispatch();
  runner.state().OperationCode = kIdle;
  runner.dispatch();
  EXPECT_EQ(gamma.steps, (std::vector<int>{kCalibrateGamma}));
  EXPECT_EQ(runner.procedureOf(kStartGammaCalibration), &gamma);
  EXPECT_EQ(runner.procedureOf(kVerify), nullptr);
}

TEST_F(RunnerTest, AMeterWithoutReadingsEndsTheWatchedProcedureOnce) {
  RecordingProcedure verify(runner.state(), {kVerify});
  runner.add(verify);
  runner.state().OperationCode = kVerify;
  EXPECT_FALSE(runner.endIfDeviceSilent(kAlive));
  loop.sleep(DeviceWatch::kMeterSilenceLimit + 1);
  EXPECT_TRUE(runner.endIfDeviceSilent(kNoReading));
  EXPECT_EQ(verify.ended, (std::vector<RunEnd>{RunEnd::MeterSilent}));
  EXPECT_FALSE(runner.endIfDeviceSilent(kNoReading)) << "an ended run is not ended again";
}

TEST_F(RunnerTest, AHandOverStartsTheWatchAfresh) {
  RecordingProcedure gamma(runner.state(), {kStartGammaCalibration, kCalibrateGamma});
  runner.add(gamma);
  runner.state().OperationCode = kStartGammaCalibration;
  EXPECT_FALSE(runner.endIfDeviceSilent(kAlive));
  loop.sleep(DeviceWatch::kMeterSilenceLimit - 1);
  runner.state().OperationCode = kCalibrateGamma;
  loop.sleep(DeviceWatch::kMeterSilenceLimit - 1);
  EXPECT_FALSE(runner.endIfDeviceSilent(kNoReading));
  EXPECT_TRUE(gamma.ended.empty());
}

TEST_F(RunnerTest, AMonitorThatFallsSilentEndsTheRunAtOnce) {
  RecordingProcedure verify(runner.state(), {kVerify});
  runner.add(verify);
  runner.state().OperationCode = kVerify;
  EXPECT_TRUE(runner.endIfDeviceSilent({true, false, true, true}));
  EXPECT_EQ(verify.ended, (std::vector<RunEnd>{RunEnd::MonitorSilent}));
}

TEST_F(RunnerTest, TheLastOutcomeIsKeptAndTold) {
  std::vector<std::string> told;
  runner.onFinished = [&](const RunOutcome& outcome) { told.push_back(outcome.reason); };
  runner.finish(RunOutcome::Failed("verification", FailureKind::MeterSilent, "gone"));
  ASSERT_TRUE(runner.lastOutcome());
  EXPECT_EQ(runner.lastOutcome()->result, RunResult::Failed);
  EXPECT_EQ(FailureName(runner.lastOutcome()->failure), "meter-silent");
  EXPECT_EQ(told, (std::vector<std::string>{"gone"}));
  runner.clearOutcome();
  EXPECT_FALSE(runner.lastOutcome());
}

TEST_F(RunnerTest, IsBusyWhileTheStateNamesAProcedureOrABlockingOneRunsOnItsOwnTimer) {
  TimedProcedure copy(true);
  TimedProcedure identification(false);
  runner.add(copy);
  runner.add(identification);
  EXPECT_FALSE(runner.busy());
  identification.runs = true;
  EXPECT_FALSE(runner.busy()) << "it runs beside the others";
  copy.runs = true;
  EXPECT_TRUE(runner.busy());
  copy.runs = false;
  runner.state().OperationCode = kAging;
  EXPECT_TRUE(runner.busy()) << "a step registered without a procedure runs too";
}

}  // namespace
}  // namespace tintra
