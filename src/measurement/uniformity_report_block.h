// The uniformity measurement in the report: each position against the centre and the verdict,
// and in the workbook the 3×3 map beside them.
#pragma once

#include "files/report_block.h"
#include "measurement/uniformity_run.h"
#include "pages/measure_page.h"

namespace tintra {

class UniformityReportBlock final : public ReportBlock {
 public:
  UniformityReportBlock(CMeasure& page, const UniformityRun& run) : page_(page), run_(run) {}

  // "Uniformity": the levels and tolerances, a row per position and level, the verdict and what
  // the grid leaves out; nothing when the Measure page's graph holds no map (no run since
  // "Clear").
  void WriteText(ReportText& text) override;
  // The same rows in a titled block, with the map of the brightest level beside them.
  void WriteSheet(ReportSheet& sheet) override;

 private:
  bool shown() const;

  CMeasure& page_;
  const UniformityRun& run_;
};

}  // namespace tintra
