// Reading the white-point gains of every white row back from the monitor, one row a tick.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "calibration/calibration_close.h"
#include "calibration/white_targets.h"
#include "monitor/monitor_reply.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

using WhiteRowGains = std::array<std::optional<GainTriple>, kWhiteRowCount>;

struct WhiteGainReadBackContext {
  RunEnvironment env;
  const WhiteTargets& whiteTargets;
  // A row's gains as the monitor answered them: the window keeps them and shows them.
  std::function<void(int row, const GainTriple& gains)> onGainsRead;
  CalibrationClose close;
};

class WhiteGainReadBack final : public Procedure {
 public:
  static constexpr std::string_view kName = "gain read-back";

  explicit WhiteGainReadBack(WhiteGainReadBackContext context) : ctx_(std::move(context)) {}

  // Starts at row 0, a request later; false, refused through the runner, without both devices.
  bool Start();
  // One row: its preset selected, its gains asked for and kept.
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kReadRgbGains}; }
  void step(int) override { Step(); }
  void stop() override { end(RunEnd::StoppedByOperator); }
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override { return ctx_.env.run().OperationCode == kReadRgbGains; }

  // The gains of the last run, by row; none for a row whose reply was missing or malformed (it
  // keeps the gains it had).
  const WhiteRowGains& gains() const { return gains_; }

 private:
  void end(RunEnd how);

  WhiteGainReadBackContext ctx_;
  WhiteRowGains gains_{};
};

}  // namespace tintra
