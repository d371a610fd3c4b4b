// One part of a measurement report. A report is a list of blocks, each writing itself to the text
// file and to the workbook; a procedure that wants its results in the report adds its own block
// to the main window's list (CTintraDlg::AddReportBlock).
#pragma once

#include "files/report_sheet.h"
#include "files/report_text.h"

namespace tintra {

class ReportBlock {
 public:
  virtual ~ReportBlock() = default;

  // Appends the block's lines to the text report.
  virtual void WriteText(ReportText& text) = 0;

  // Writes the block's cells and pictures on the workbook's sheet, in rows it takes with
  // ReportSheet::takeRows (blocks follow each other down the sheet in list order).
  virtual void WriteSheet(ReportSheet& sheet) = 0;
};

}  // namespace tintra
