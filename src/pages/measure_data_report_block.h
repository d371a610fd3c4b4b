// The Measure page's results in the report: for every measured colour space the rows of its data
// list and, in the workbook, its gamma curve and CIE 1931 chart.
#pragma once

#include "files/report_block.h"
#include "pages/measure_page.h"

namespace tintra {

class MeasureDataReportBlock final : public ReportBlock {
 public:
  explicit MeasureDataReportBlock(CMeasure& page) : page_(page) {}

  // "Measure data", then per measured colour space (all seven with "Color Space" ticked, else
  // Native only) its rows: the last measured colour space 24, the others as many as the measured
  // kinds give.
  void WriteText(ReportText& text) override;
  // Per measured colour space a block of 24 rows with the two pictures beside them.
  void WriteSheet(ReportSheet& sheet) override;

 private:
  // Shows `space` on the page: its results in the list, its data set in the graph.
  void show(int space);
  bool measured(int space) const { return (page_.measuredColorSpaces >> space) & 1u; }
  int textRowCount(int space, int lastMeasured) const;

  CMeasure& page_;
};

}  // namespace tintra
