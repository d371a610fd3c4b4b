#include "run/run_outcome.h"

namespace tintra {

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
