// The main window's "Measure": one reading taken by the measurement cycle and shown, then the
// idle cycle again.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "meters/color_reading.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

struct SingleMeasurementContext {
  RunEnvironment env;
  // The button shows "Wait" while the reading is awaited.
  std::function<void(bool waiting)> showWaiting;
};

class SingleMeasurement final : public Procedure {
 public:
  static constexpr std::string_view kName = "single measurement";

  explicit SingleMeasurement(SingleMeasurementContext context) : ctx_(std::move(context)) {}

  // Asks the cycle for one reading when no procedure runs; refused through the runner without
  // the meter.
  void Start();
  // The reading has been taken and shown.
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kSingleMeasurement}; }
  void step(int) override { Step(); }
  // Nothing is awaited any more.
  void stop() override { end(RunOutcome::Stopped(kName, {})); }
  // It ends at its one reading, or when the meter has gone away (endOnSilentDevice).
  bool watchesDevices() const override { return false; }
  // A meter gone away: nothing to wait for, or the button would read "Wait" until a disconnect.
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override { return ctx_.env.run().OperationCode == kSingleMeasurement; }

  // The reading of the last single measurement that got one.
  const std::optional<ColorReading>& reading() const { return reading_; }

 private:
  void end(RunOutcome outcome);

  SingleMeasurementContext ctx_;
  std::optional<ColorReading> reading_;
};

}  // namespace tintra
