// A row of the whole-window tables of how procedures end: how the run is started, what happens
// while it runs, and what the runner must keep of it.
#pragma once

#include <functional>
#include <ostream>

#include "run/run_outcome.h"

namespace tintra {

template <class Fixture>
struct ProcedureEnding {
  const char* name;
  std::function<void(Fixture&)> start;    // the procedure's start, as the operator starts it
  std::function<void(Fixture&)> disturb;  // what happens while it runs, if anything
  const char* procedure;
  RunResult result;
  FailureKind failure;
  const char* reason;
};

template <class Fixture>
void PrintTo(const ProcedureEnding<Fixture>& ending, std::ostream* out) {
  *out << ending.name;
}

}  // namespace tintra
