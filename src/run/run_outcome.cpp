#include "run/run_outcome.h"

namespace tintra {

RunOutcome OutcomeOf(std::string_view procedure, RunEnd end, std::string_view reason) {
  switch (end) {
    case RunEnd::Completed:
      return RunOutcome::Completed(procedure, reason);
    case RunEnd::StoppedByOperator:
      return RunOutcome::Stopped(procedure, reason);
    case RunEnd::MonitorSilent:
      return RunOutcome::Failed(procedure, FailureKind::MonitorSilent, reason);
    case RunEnd::MeterSilent:
      break;
  }
  return RunOutcome::Failed(procedure, FailureKind::MeterSilent, reason);
}

std::string_view ResultName(RunResult result) {
  switch (result) {
    case RunResult::Completed:
      return "completed";
    case RunResult::Stopped:
      return "stopped";
    case RunResult::Failed:
      break;
  }
  return "failed";
}

std::string_view FailureName(FailureKind failure) {
  switch (failure) {
    case FailureKind::None:
      return "none";
    case FailureKind::MonitorSilent:
      return "monitor-silent";
    case FailureKind::MeterSilent:
      return "meter-silent";
    case FailureKind::NotKept:
      return "not-kept";
    case FailureKind::TargetNotReached:
      return "target-not-reached";
    case FailureKind::FileNotWritten:
      return "file-not-written";
    case FailureKind::NotStarted:
      return "not-started";
    case FailureKind::DeviceError:
      break;
  }
  return "device-error";
}

}  // namespace tintra
