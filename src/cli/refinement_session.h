// A refinement run on a connected session, as "tintra-cli refine" runs it and "tintra-cli
// calibrate --refine" runs it on each table made, and what both print of it.
#pragma once

#include <ostream>
#include <string_view>

#include "calibration/quick_lut/lut_refinement.h"
#include "cli/json_writer.h"
#include "cli/progress_line.h"

namespace tintra::cli {

struct Session;

class RefinementSession {
 public:
  // Failures are told on `err` as "tintra-cli COMMAND: reason".
  RefinementSession(Session& session, std::string_view command, std::ostream& err,
                    ProgressLine& progress)
      : s_(session), command_(command), err_(err), progress_(progress) {}

  // Refines `request`'s table to its end, the monitor's own backlight set again after it; true
  // when it completed and the file holds the best table measured.
  bool run(RefinementRequest request);
  // The last run started (one that did not has nothing to print).
  bool started() const { return started_; }

  // The file and each pass's mean ΔE00.
  void writeText(std::ostream& out) const;
  // One JSON object: the file, the colour space, the backlight and, when it completed, the passes.
  void writeJson(JsonWriter& json) const;

 private:
  const RefinementOutcome* outcome() const;

  Session& s_;
  std::string_view command_;
  std::ostream& err_;
  ProgressLine& progress_;
  RefinementRequest request_;
  bool started_ = false;
  bool completed_ = false;
  double seconds_ = 0.0;
};

}  // namespace tintra::cli
