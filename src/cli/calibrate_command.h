// "tintra-cli calibrate": a calibration run as the Calibration page's "Calibrate" makes it.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/session_step.h"

namespace tintra::cli {

// Connects, ticks the white rows, colour spaces, gamma steps, target gamma and luminance on the
// Calibration page, presses "Calibrate" and lets the auto-save prompt count down. Prints the
// accepted gains per white row and colour space and the fitted gamma (or, with --json, one JSON
// document); progress goes to `err`. Exit status 0 when the run completes, 1 when it fails, does
// not start or a device falls silent, 2 for bad arguments.
int RunCalibrateCommand(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err, bool errIsTerminal);

// calibrate as a job's step; its tables and journals go to --out or the working folder.
StepPreparation PrepareCalibrateStep(std::span<const std::string_view> args,
                                     const ConnectionOptions& connection);

}  // namespace tintra::cli
