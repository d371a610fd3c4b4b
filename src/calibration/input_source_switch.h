// Switching the monitor's input source to the one picked on the Calibration page: its picture
// played first, then the source set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_close.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

struct InputSourceContext {
  RunEnvironment env;
  std::function<int()> sourceMode;  // the Calibration page's choice: 0 Digital, 1 RGB, 2 YPbPr
  std::function<std::string()> monitorVersion;  // as the identification read it
  CalibrationClose close;
};

class InputSourceSwitch final : public Procedure {
 public:
  static constexpr std::string_view kName = "input source";

  explicit InputSourceSwitch(InputSourceContext context) : ctx_(std::move(context)) {}

  // Starts the switch at the next completion tick; false, refused through the runner, without
  // both devices.
  bool Start();
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kChangeInputSource}; }
  void step(int) override { Step(); }
  void stop() override { end(RunEnd::StoppedByOperator); }
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override { return ctx_.env.run().OperationCode == kChangeInputSource; }

  // The monitor's code of the source the last switch set; none when the page's choice had none.
  std::optional<std::uint32_t> sourceSet() const { return sourceSet_; }

 private:
  void end(RunEnd how);

  InputSourceContext ctx_;
  std::optional<std::uint32_t> sourceSet_;
};

}  // namespace tintra
