// The measurement report: its blocks, and the Measure page's "Save as..".
#include <ctime>

#include "app/tintra_dlg.h"
#include "files/save_report.h"
#include "pages/measure_data_report_block.h"
#include "pages/white_gain_report_block.h"

namespace tintra {

using namespace main_window;

// The Measure page's results come first, before any block added earlier.
void CTintraDlg::createReportBlocks() {
  reportBlocks_.insert(reportBlocks_.begin(), std::make_unique<MeasureDataReportBlock>(*measure_));
  whiteGainReportBlock_ = std::make_unique<WhiteGainReportBlock>(*calib_);
}

void CTintraDlg::AddReportBlock(std::unique_ptr<ReportBlock> block) {
  reportBlocks_.push_back(std::move(block));
}

Report CTintraDlg::measurementReport() {
  Report report;
  report.header.monitorId = MonitorId;
  report.header.model = controls_.get<Edit>(kMonitorLabel).text();
  report.header.probe = controls_.get<Edit>(kMeterLabel).text();
  if (correction_) report.header.correction = correction_->name;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &report.header.savedAt);
  for (const auto& block : reportBlocks_) report.blocks.push_back(block.get());
  report.blocks.push_back(whiteGainReportBlock_.get());
  return report;
}

void CTintraDlg::SaveMeasurementReport() {
  SaveReport(measurementReport(), env_.prompts);
  // The report walked the colour spaces; the page shows Native again.
  measure_->SelectColorSpace(0);
}

}  // namespace tintra
