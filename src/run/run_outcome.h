// How a run ended, typed, so that front ends, records and tests never read it from the log.
#pragma once

#include <string>
#include <string_view>

#include "run/device_watch.h"

namespace tintra {

enum class RunResult { Completed, Stopped, Failed };

// Why a run failed.
enum class FailureKind {
  None,
  MonitorSilent,     // the monitor stopped answering
  MeterSilent,       // the meter stopped giving readings
  NotKept,           // the monitor did not keep what it was told (read-back mismatch)
  TargetNotReached,  // a row, node or table ended off its target
  FileNotWritten,    // a table, journal, state or report could not be written
  NotStarted,        // refused at the start: nothing to do, a device missing, bad settings
  DeviceError,       // a device answered, but with something unusable
};

struct RunOutcome {
  std::string procedure;  // what ran: "calibration", "verification", "data copy" …
  RunResult result = RunResult::Completed;
  FailureKind failure = FailureKind::None;
  std::string reason;  // what the operator was told; empty for a plain completion

  bool completed() const { return result == RunResult::Completed; }

  static RunOutcome Completed(std::string_view procedure, std::string_view reason = {}) {
    return {std::string(procedure), RunResult::Completed, FailureKind::None, std::string(reason)};
  }
  static RunOutcome Stopped(std::string_view procedure, std::string_view reason) {
    return {std::string(procedure), RunResult::Stopped, FailureKind::None, std::string(reason)};
  }
  static RunOutcome Failed(std::string_view procedure, FailureKind failure,
                           std::string_view reason) {
    return {std::string(procedure), RunResult::Failed, failure, std::string(reason)};
  }
};

// The outcome of a run of `procedure` that ended as `end` says, with `reason`.
RunOutcome OutcomeOf(std::string_view procedure, RunEnd end, std::string_view reason);

// "completed", "stopped" or "failed", and the failure's name, for JSON and records.
std::string_view ResultName(RunResult result);
std::string_view FailureName(FailureKind failure);

}  // namespace tintra
