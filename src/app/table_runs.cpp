// The colour-space calibration and the quick LUT: the table run they share, made once the pages
// are there, and both registered with the runner.
#include "app/tintra_dlg.h"
#include "calibration/calibration_endings.h"
#include "pages/calibration_ids.h"

namespace tintra {

void CTintraDlg::createTableRuns() {
  auto& page = calib_->controls();
  tableRun_ = std::make_unique<TableRun>(TableRunContext{
      runEnvironment(),
      {page.get<ListView>(calib::kColorSpaceList), page.get<ComboBox>(calib::kColorSpaceChoice),
       page.get<ProgressBar>(calib::kProgress), page.get<Edit>(calib::kProgressText)},
      [this] {
        return ColorSpaceInputs{calib_->colorSpaceMask,     calib_->nativeOnly,
                                calib_->targetLuminance,    calib_->targetGamma,
                                setup_->measurementDelayMs, calib_->hdrTable(),
                                calib_->backlightLevel};
      },
      lutFolder,
      MonitorId,
      calibration_.run,
      [this] { FailCalibration(*calibrationContext_); },
      [this](RunEnd end) { return closeCalibrationRun(end); },
      [this](int level) { calibration_.data.BacklightValue = level; },
  });
  colorSpace_ = std::make_unique<ColorSpaceCalibration>(*tableRun_);
  quickLut_ = std::make_unique<QuickLutCalibration>(*tableRun_);
  runner_.add(*colorSpace_);
  runner_.add(*quickLut_);
}

}  // namespace tintra
