// A command as a step of a job: its arguments parsed (and refused) before anything connects,
// then run on the job's one connected session, so that the steps work on one monitor in turn.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/bench_session.h"

namespace tintra::cli {

// Runs the step on `session`: its results on `out`, its progress and problems on `err`; the
// command's exit status.
using SessionStep = std::function<int(Session& session, std::ostream& out, std::ostream& err)>;

// The step, or the message for the first argument its command refuses. `args` are the
// command's own, without the connection's, which are `connection`.
using StepPreparation = std::variant<SessionStep, std::string>;

}  // namespace tintra::cli
