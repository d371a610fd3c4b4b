#include "run/procedure_runner.h"

#include <algorithm>

namespace tintra {

void ProcedureRunner::add(Procedure& procedure) {
  registered_.push_back(&procedure);
  for (const int code : procedure.operationCodes()) {
    procedures_[code] = &procedure;
    steps_.add(code, [&procedure, code] { procedure.step(code); });
  }
}

Procedure* ProcedureRunner::procedureOf(int operationCode) const {
  const auto found = procedures_.find(operationCode);
  return found == procedures_.end() ? nullptr : found->second;
}

bool ProcedureRunner::busy() const {
  if (!state_.idle()) return true;
  return std::any_of(registered_.begin(), registered_.end(), [](const Procedure* procedure) {
    return procedure->running() && procedure->blocksOtherRuns();
  });
}

bool ProcedureRunner::endIfDeviceSilent(const DeviceSigns& signs) {
  Procedure* procedure = running();
  if (procedure == nullptr || !procedure->running() || !procedure->watchesDevices()) {
    watchedCode_ = kIdle;
    return false;
  }
  const Millis now = loop_.now();
  // A hand-over to the next procedure's code starts the watch afresh, as a new run would.
  if (state_.OperationCode != watchedCode_) {
    watch_.start(now);
    watchedCode_ = state_.OperationCode;
  }
  const std::optional<RunEnd> silent = watch_.check(signs, now);
  if (!silent) return false;
  watchedCode_ = kIdle;
  procedure->endOnSilentDevice(*silent);
  return true;
}

void ProcedureRunner::finish(RunOutcome outcome) {
  lastOutcome_ = std::move(outcome);
  if (onFinished) onFinished(*lastOutcome_);
}

}  // namespace tintra
