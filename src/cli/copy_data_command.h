// "tintra-cli copy-data": a calibration data file copied into the monitor as the Calibration
// page's "Load" and "Copy" do.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/session_step.h"

namespace tintra::cli {

// Connects, loads FILE, copies it into the monitor and disconnects. Exit status 0 when the copy
// completes, 1 when the file does not load or a device fault stops the copy, 2 for bad arguments.
int RunCopyDataCommand(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err);

// copy-data as a job's step.
StepPreparation PrepareCopyDataStep(std::span<const std::string_view> args,
                                    const ConnectionOptions& connection);

}  // namespace tintra::cli
