// How a monitor procedure run from the Calibration page is closed when the operator stops it or
// a device falls silent: as a calibration is.
#pragma once

#include <functional>
#include <string>

#include "run/device_watch.h"

namespace tintra {

// The close of a run that `end` ended: the monitor set back, the controls unlocked and a "SYS:"
// line; returns that line.
using CalibrationClose = std::function<std::string(RunEnd end)>;

}  // namespace tintra
