// "tintra-cli warm-up": whether the panel has stopped drifting, before a unit is calibrated.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/session_step.h"

namespace tintra::cli {

// Connects, reads white and a mid grey in turn until the panel holds still or the time allowed
// has passed, prints the verdict (or, with --json, one JSON document) and disconnects. Exit
// status 0 when the panel is steady, 1 when it still drifts or the check does not complete, 2 for
// bad arguments.
int RunWarmUpCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal);

// warm-up as a job's step.
StepPreparation PrepareWarmUpStep(std::span<const std::string_view> args,
                                  const ConnectionOptions& connection);

}  // namespace tintra::cli
