// The colour-space calibration in the dispatch list: what it reaches of the main window.
#include "app/tintra_dlg.h"
#include "calibration/calibration_endings.h"
#include "settings/calibration_ids.h"

namespace tintra {

void CTintraDlg::StepColorSpace() {
  auto& page = calib_->controls();
  ColorSpaceContext context{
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
        auto calibration = calibrationContext();
        FailCalibration(calibration);
      },
      [this] { SetControlsEnabled(true, 0); },
      MonitorId,
      lutResume,
      &env_.prompts,
  };
  if (const auto next = tintra::StepColorSpace(context, colorSpaceSearch_))
    setTimer(next->timer, next->delay);
}

}  // namespace tintra
