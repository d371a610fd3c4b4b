// Runs the procedures: the run state, the completion tick's dispatch by operation code, the one
// watch over the devices, and the typed outcome of the last run.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/event_loop.h"
#include "run/device_watch.h"
#include "run/procedure.h"
#include "run/run_outcome.h"
#include "run/run_state.h"
#include "run/step_dispatch.h"

namespace tintra {

class ProcedureRunner {
 public:
  // `measureProgress` runs at every tick of the measurement codes, after their passes' steps.
  ProcedureRunner(EventLoop& loop, StepDispatch::Step measureProgress)
      : loop_(loop), steps_(std::move(measureProgress)) {}
  ProcedureRunner(const ProcedureRunner&) = delete;
  ProcedureRunner& operator=(const ProcedureRunner&) = delete;

  RunState& state() { return state_; }
  const RunState& state() const { return state_; }

  // Registers `procedure` (which must outlive the runner) for each of its operation codes; one
  // with none runs on a timer of its own.
  void add(Procedure& procedure);
  // The procedure registered for `operationCode`, if any.
  Procedure* procedureOf(int operationCode) const;
  // The procedure the run state names, if any.
  Procedure* running() const { return procedureOf(state_.OperationCode); }
  // Whether a procedure runs that nothing may start beside: the one the run state names, or a
  // registered one on its own timer.
  bool busy() const;

  // The completion tick's step of the running procedure (and of those it hands over to in the
  // same tick, as the dispatch list orders them).
  void dispatch() const { steps_.run(state_.OperationCode); }

  // Called at every completion tick before the step: a watched procedure whose monitor or meter
  // has fallen silent is ended through its own message. True when one was ended.
  bool endIfDeviceSilent(const DeviceSigns& signs);

  // A procedure's run has ended: kept as the last outcome and told to the listener.
  void finish(RunOutcome outcome);
  const std::optional<RunOutcome>& lastOutcome() const { return lastOutcome_; }
  // Forgets the last outcome; a front end does this before it starts a run of its own.
  void clearOutcome() { lastOutcome_.reset(); }
  std::function<void(const RunOutcome&)> onFinished;

 private:
  EventLoop& loop_;
  RunState state_;
  StepDispatch steps_;
  std::map<int, Procedure*> procedures_;
  std::vector<Procedure*> registered_;
  DeviceWatch watch_;
  int watchedCode_ = kIdle;  // the operation code the watch was started for
  std::optional<RunOutcome> lastOutcome_;
};

}  // namespace tintra
