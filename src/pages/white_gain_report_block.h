// The white gains of the Calibration page in the text report, once a colour-temperature
// calibration has filled them.
#pragma once

#include "files/report_block.h"
#include "pages/calibration_page.h"

namespace tintra {

class WhiteGainReportBlock final : public ReportBlock {
 public:
  explicit WhiteGainReportBlock(const Ccalib& page) : page_(page) {}

  // The R, G and B gains of the seven white rows and the backlight, when the first row has a
  // measured temperature.
  void WriteText(ReportText& text) override;
  // The workbook carries no gains.
  void WriteSheet(ReportSheet&) override {}

 private:
  const Ccalib& page_;
};

}  // namespace tintra
