// A test's own step put in place of a registered procedure's: the procedure stands in for it in
// everything else (its name, stop, request, watch and running state), so the window treats the
// run as the real one's.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "run/procedure.h"

namespace tintra {

class StandInProcedure final : public Procedure {
 public:
  StandInProcedure(Procedure& real, int operationCode, std::function<void()> step)
      : real_(real), code_(operationCode), step_(std::move(step)) {}

  std::string_view name() const override { return real_.name(); }
  std::vector<int> operationCodes() const override { return {code_}; }
  void step(int) override { step_(); }
  void stop() override { real_.stop(); }
  MonitorCommand requestQuery() const override { return real_.requestQuery(); }
  bool watchesDevices() const override { return real_.watchesDevices(); }
  void endOnSilentDevice(RunEnd silent) override { real_.endOnSilentDevice(silent); }
  bool running() const override { return real_.running(); }
  bool blocksOtherRuns() const override { return real_.blocksOtherRuns(); }

 private:
  Procedure& real_;
  int code_;
  std::function<void()> step_;
};

}  // namespace tintra
