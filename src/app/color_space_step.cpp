// The colour-space calibration and the quick LUT in the dispatch list: what they reach of the
// main window.
#include "app/tintra_dlg.h"
#include "calibration/calibration_endings.h"
#include "calibration/lut_monitor_setup.h"
#include "pages/calibration_ids.h"

namespace tintra {

ColorSpaceContext CTintraDlg::colorSpaceContext() {
  auto& page = calib_->controls();
  return {
      monitor(),
      OperationCode,
      OperationStep,
      ProgressCount,
      ProgressTotal,
      meters_->state.reading,
      {calib_->colorSpaceMask, calib_->nativeOnly, calib_->targetLuminance, calib_->targetGamma,
       setup_->measurementDelayMs},
      {page.get<ListView>(calib::kColorSpaceList), page.get<ComboBox>(calib::kColorSpaceChoice),
       page.get<ProgressBar>(calib::kProgress), page.get<Edit>(calib::kProgressText)},
      colorSpaceResults_,
      lutFolder,
      [this] {
        MonitorLink link = monitor();
        LeaveLutSetUp(link, OperationCode, lutSetUp_);
        auto calibration = calibrationContext();
        FailCalibration(calibration);
      },
      [this] { SetControlsEnabled(true, 0); },
      MonitorId,
      lutResume,
      &env_.prompts,
      &lutSetUp_,
      &calibrationRun_,
  };
}

void CTintraDlg::StepColorSpace() {
  ColorSpaceContext context = colorSpaceContext();
  if (const auto next = tintra::StepColorSpace(context, colorSpaceSearch_))
    setTimer(next->timer, next->delay);
}

void CTintraDlg::StepQuickLut() {
  ColorSpaceContext context = colorSpaceContext();
  if (const auto next = tintra::StepQuickLut(context, quickLut_))
    setTimer(next->timer, next->delay);
}

}  // namespace tintra
