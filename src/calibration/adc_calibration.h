// The calibration of the monitor's analogue input (ADC): the input is checked and switched to
// the one expected, the signal checked, the input calibration pattern drawn, and the monitor's own
// auto colour calibration run.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calibration/calibration_procedure.h"

namespace tintra {

// The bit fields of OperationStep while the ADC calibration runs.
struct AdcStep {
  int step = 0;               // bits 0–7: what the next tick does
  int unansweredQueries = 0;  // bits 8–15: input-source queries left unanswered so far

  static AdcStep Decode(std::uint32_t word);
  std::uint32_t encode() const;
};

class AdcCalibration final : public CalibrationProcedure {
 public:
  static constexpr std::string_view kName = "ADC calibration";

  using CalibrationProcedure::CalibrationProcedure;

  std::string_view name() const override { return kName; }
  // 21 expects the RGB input, 22 the YPbPr input.
  std::vector<int> operationCodes() const override {
    return {kCalibrateAdcRgb, kCalibrateAdcYpbpr};
  }
  void step(int) override { StepAdc(); }

  // One step at each completion tick; re-arms the request tick itself.
  void StepAdc();

 private:
  // Each returns the delay of the next request tick.
  Millis checkSource();
  Millis checkSignal();
  Millis drawPattern();
  Millis startCalibration();
  Millis finish();
  // Ends the run with `message`, the controls unlocked.
  Millis fail(std::string_view message);
  std::optional<std::uint8_t> ask(MonitorCommand query);

  std::optional<RunOutcome> ending_;  // how the step under way ended the run
};

}  // namespace tintra
