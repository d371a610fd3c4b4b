// "tintra-cli verify": the verification run, ΔE2000 of a patch set on the monitor or through a LUT.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/session_step.h"

namespace tintra::cli {

// Connects, verifies one colour space on the monitor or through a .cube file, prints each patch
// and the summary (or, with --json, one JSON document) and disconnects. Progress goes to `err`.
// Exit status 0 when the run passes, 1 when it fails, cannot start or a device fault stops it,
// 2 for bad arguments.
int RunVerifyCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal);

// verify as a job's step.
StepPreparation PrepareVerifyStep(std::span<const std::string_view> args,
                                  const ConnectionOptions& connection);

}  // namespace tintra::cli
