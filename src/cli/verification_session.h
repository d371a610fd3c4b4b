// A verification run on a connected session, as "tintra-cli verify" runs it and "tintra-cli
// calibrate --verify" runs it after the tables, and what both print of it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "cli/json_writer.h"
#include "cli/progress_line.h"
#include "measurement/verification_run.h"

namespace tintra::cli {

struct Session;

class VerificationSession {
 public:
  // Failures are told on `err` as "tintra-cli COMMAND: reason".
  VerificationSession(Session& session, std::string_view command, std::ostream& err,
                      ProgressLine& progress)
      : s_(session), command_(command), err_(err), progress_(progress) {}

  // Runs `request` to its end with the monitor's gamma preset for `targetGamma`, the monitor's own
  // backlight set again after it; true when it completed.
  bool run(VerificationRequest request, double targetGamma);
  // The last run started (one that did not has nothing to print).
  bool started() const { return started_; }
  // The run completed and met its limits.
  bool passed() const;

  // Each patch and the summary.
  void writeText(std::ostream& out) const;
  // One JSON object: the set-up, the limits, the patches read and, when it completed, the summary.
  void writeJson(JsonWriter& json) const;

 private:
  std::string spaceName() const;

  Session& s_;
  std::string_view command_;
  std::ostream& err_;
  ProgressLine& progress_;
  VerificationRequest request_;
  bool started_ = false;
  bool completed_ = false;
};

}  // namespace tintra::cli
