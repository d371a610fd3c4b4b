// The calibration procedures in the dispatch list, and what they reach of the main window.
#include "app/tintra_dlg.h"
#include "color/color_space.h"
#include "pages/measure_ids.h"

namespace tintra {

using namespace main_window;

void CTintraDlg::registerCalibrationSteps() {
  RegisterStep(kCalibrateColorTemperature, [this] {
    auto context = calibrationContext();
    colorTemperatureCalibration_.StepColorTemperature(context);
  });
  RegisterStep(kStartGammaCalibration, [this] {
    auto context = calibrationContext();
    gammaCalibration_.StepGammaMeasure(context);
  });
  RegisterStep(kCalibrateGamma, [this] {
    auto context = calibrationContext();
    gammaCalibration_.StepGammaUpload(context);
  });
  RegisterStep(kRemeasureGamma, [this] {
    auto context = calibrationContext();
    gammaRemeasurement_.StepRegamma(context);
  });
}

CalibrationContext CTintraDlg::calibrationContext() {
  return {OperationCode,
          OperationStep,
          ProgressCount,
          ProgressTotal,
          probePosition,
          autoSaveCountdown,
          GammaStepCount,
          MeasuredGamma,
          PanelGamma,
          meters_->state.reading,
          calibrationRun_,
          env_.loop,
          monitor(),
          env_.sound,
          *this,
          *calib_,
          *setup_,
          measure_->graph(),
          whiteTargets_,
          whiteGains_,
          calib_->calibrationData};
}

void CTintraDlg::ShowSavePrompt() {
  savePromptDialog().show();
}

void CTintraDlg::ShowFailureNotice() {
  failureNoticeDialog().show();
}

void CTintraDlg::ShowColorSpaceTarget(int colorSpace) {
  if (const auto standard = StandardOf(static_cast<ColorSpaceId>(colorSpace)))
    showColorSpaceEntry(static_cast<int>(*standard));
}

void CTintraDlg::StartMeasurementAfterCalibration(bool colorSpace) {
  auto& colorSpaceTarget = measure_->controls().get<Button>(measure::kColorSpace);
  if (colorSpace && !colorSpaceTarget.isChecked()) colorSpaceTarget.click();
  controls_.get<TabControl>(kTabs).setCurrent(kMeasurePage);
  ShowSelectedPage();
  env_.loop.postCommand(measure::kMeasureGroup, measure::kStartOrStopCommand);
}

void CTintraDlg::StoreGammaReading(int step, const ColorReading& reading) {
  measurement_->StoreGammaReading(static_cast<int>(ColorSpaceId::Native), step, reading);
}

void CTintraDlg::ShowGammaResult(const ColorReading& last) {
  measurement_->ShowGammaResult(static_cast<int>(ColorSpaceId::Native), last);
}

}  // namespace tintra
