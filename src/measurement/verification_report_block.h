// The last verification in the report: every patch, the summary against the pass rule and, in the
// workbook, the ΔE2000 bar chart.
#pragma once

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "files/report_block.h"
#include "measurement/verification_run.h"

namespace tintra {

// What was verified: "BT.709 through the LUT BT709.cube", "BT.709 on the monitor".
std::string VerificationSubject(const VerificationOutcome& outcome);
// The rows after the patches: mean, 95 %, max and grey figures, the limits, "PASS" or "FAIL".
std::vector<std::pair<std::string, std::string>> VerificationSummaryRows(
    const VerificationOutcome& outcome);
// ΔE2000 of every patch as a bar against the limits, captioned with the subject and summary.
QImage VerificationBarChart(const VerificationOutcome& outcome);

class VerificationReportBlock final : public ReportBlock {
 public:
  explicit VerificationReportBlock(const VerificationRun& run) : run_(run) {}

  // "Verification", what was verified and how, a row per patch and the summary; nothing before
  // a verification has run to its end.
  void WriteText(ReportText& text) override;
  // The same rows under the title "Verification", with the bar chart beside them.
  void WriteSheet(ReportSheet& sheet) override;

 private:
  const VerificationRun& run_;
};

}  // namespace tintra
