// Identifying the monitor after Connect: its version, calibration ID and backlight level asked
// one by one on a timer of its own, then the probe marker drawn; the meter set-up follows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphs/probe_indicator.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

// What the monitor said of itself; a part it gave no usable reply to stays empty.
struct MonitorIdentity {
  std::string version;
  std::optional<std::string> calibrationId;
  std::optional<int> backlight;
};

// The monitor's model, as its version string names it first ("ZNK24-OX3" of "ZNK24-OX3 V2.14");
// empty when the version is.
std::string MonitorModelOf(std::string_view version);

struct IdentificationContext {
  RunEnvironment env;
  const int& probePosition;
  ProbeIndicator& probeIndicator;
  // Told of each part of the identity as it is answered: the window shows it.
  std::function<void(const std::string& version)> onVersion;
  std::function<void(const std::string& calibrationId)> onCalibrationId;
  std::function<void(int backlight)> onBacklight;
};

class MonitorIdentification final : public Procedure {
 public:
  static constexpr std::string_view kName = "identification";

  explicit MonitorIdentification(IdentificationContext context) : ctx_(std::move(context)) {}

  // Starts afresh at its first step, the identity forgotten.
  void Start();
  // The identity forgotten (a monitor port that did not open); a running identification ends
  // without an outcome.
  void Forget();
  // One step, at a tick of the identification timer.
  void Step();

  std::string_view name() const override { return kName; }
  // None: it runs on its own timer, before the measurement cycle starts.
  std::vector<int> operationCodes() const override { return {}; }
  void step(int) override { Step(); }
  // The disconnect's: the identification ends where it is.
  void stop() override;
  // Its replies are its watch: a monitor that gives none leaves the version empty.
  bool watchesDevices() const override { return false; }
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override { return step_.has_value(); }
  // The cycle starts up beside it.
  bool blocksOtherRuns() const override { return false; }

  // The identity of the monitor connected last (as far as it answered).
  const MonitorIdentity& identity() const { return identity_; }

 private:
  void end(RunOutcome outcome);

  IdentificationContext ctx_;
  // The next step; its own counter, so that nothing the cycle does to the run state restarts it.
  std::optional<int> step_;
  MonitorIdentity identity_;
  bool versionUnreadable_ = false;  // the version reply came, but not as a version
};

}  // namespace tintra
