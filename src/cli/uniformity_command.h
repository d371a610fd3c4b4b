// "tintra-cli uniformity": the uniformity measurement at the nine probe positions.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/session_step.h"

namespace tintra::cli {

// Connects, measures the chosen grey levels at the nine probe positions (centre first) as the
// Measure page does with the probe marker away from the centre, prints each position against the
// centre and the verdict (or, with --json, one JSON document), saves the map with --map, and
// disconnects. Without --simulate or --no-prompt the operator is asked on `err` to place the
// probe at each position and answers on `in`. Exit status 0 when every position passes, 1 when
// one fails or the run does not complete, 2 for bad arguments.
int RunUniformityCommand(std::span<const std::string_view> args, std::istream& in,
                         std::ostream& out, std::ostream& err, bool errIsTerminal);

// uniformity as a job's step: the window's questions (where to place the probe) take the
// session's answers, so on real hardware a job's uniformity step wants a probe placed by the
// recipe's line (the simulated probe follows the marker).
StepPreparation PrepareUniformityStep(std::span<const std::string_view> args,
                                      const ConnectionOptions& connection);

}  // namespace tintra::cli
