// The last verification in the report: every patch, the summary against the pass rule and, in the
// workbook, the ΔE2000 bar chart.
#pragma once

#include "files/report_block.h"
#include "measurement/verification_run.h"

namespace tintra {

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
