// The steps a job's recipe can name: each a command run on the job's session, with the recipe's
// settings turned into that command's options and refused, with their line, before anything
// connects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/bench_session.h"
#include "cli/session_step.h"
#include "files/job_recipe.h"
#include "measurement/verification_results.h"

namespace tintra::cli {

struct PreparedStep {
  std::string kind;
  int line = 0;
  bool keepGoing = false;
  SessionStep run;
  // A verification's warning limits: figures above them pass with a warning.
  std::optional<VerificationLimits> warnAt;
  VerificationLimits failAt;
};

struct StepsPrepared {
  std::vector<PreparedStep> steps;
  int line = 0;         // where the first refused setting is
  std::string problem;  // empty when every step was prepared
};

// Every step of `recipe`, prepared to run over `connection`.
StepsPrepared PrepareJobSteps(const JobRecipe& recipe, const ConnectionOptions& connection);

}  // namespace tintra::cli
