// The warm-up check before a unit is calibrated: white and a mid grey read in turn until the
// panel stops drifting, judged as the quick LUT judges it, or until the time allowed has passed,
// which fails the check.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "calibration/quick_lut/warm_up_watch.h"
#include "run/operation_codes.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

inline constexpr const char* kWarmUpStoppedByUser = "Warm-up check stopped by user.";
inline constexpr const char* kWarmUpStoppedMonitorSilent =
    "Warm-up check stopped: the monitor does not answer.";
inline constexpr const char* kWarmUpStoppedMeterSilent =
    "Warm-up check stopped: the meter gives no readings.";

class WarmUpCheck final : public Procedure {
 public:
  static constexpr std::string_view kName = "warm-up check";

  explicit WarmUpCheck(RunEnvironment env) : env_(std::move(env)) {}

  // Starts a check that fails when the panel still drifts after `limit`, when no procedure runs
  // and both devices are there; true when it started.
  bool Start(Millis limit = kWarmUpLimit);
  void Stop();
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kCheckWarmUp}; }
  void step(int) override { Step(); }
  void stop() override { Stop(); }
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override;

  // The pairs read so far.
  const std::vector<WarmUpSample>& samples() const { return samples_; }
  // How long after the start the panel held still, once it has.
  std::optional<Millis> steadyAfter() const { return steadyAfter_; }

 private:
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void draw(int level);
  void finish(RunOutcome outcome, const std::string& message);

  RunEnvironment env_;
  Millis limit_ = kWarmUpLimit;
  Millis startedAt_ = 0;
  std::vector<WarmUpSample> samples_;
  std::optional<Millis> steadyAfter_;
};

}  // namespace tintra
