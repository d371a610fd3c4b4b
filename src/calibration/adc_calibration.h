// The calibration of the monitor's analogue input (ADC): the input is checked and switched to
// the one expected, the signal checked, the input calibration pattern drawn, and the monitor's own
// auto colour calibration run.
#pragma once

#include <cstdint>
#include <functional>

#include "monitor/monitor_link.h"

namespace tintra {

class Ccalib;

struct AdcContext {
  int& OperationCode;  // 21 expects the RGB input, 22 the YPbPr input
  std::uint32_t& OperationStep;
  const std::int32_t& ProgressTotal;
  MonitorLink monitor;
  Ccalib& page;
  std::function<void(bool enable, int mode)> setControlsEnabled;
};

// One step, run at each completion tick while OperationCode is 21 or 22; re-arms the request
// tick itself.
void StepAdc(AdcContext& context);

}  // namespace tintra
