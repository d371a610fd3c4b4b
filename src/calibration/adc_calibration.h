// The calibration of the monitor's analogue input (ADC): the input is checked and switched to
// the one expected, the signal checked, the input calibration pattern drawn, and the monitor's own
// auto colour calibration run.
#pragma once

#include "calibration/calibration_context.h"

namespace tintra {

// One step, run at each completion tick while OperationCode is 21 (the RGB input expected) or 22
// (the YPbPr input); re-arms the request tick itself.
void StepAdc(CalibrationContext& context);

}  // namespace tintra
