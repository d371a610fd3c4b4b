// The aging run in the main window: its settings from the Setup page, its progress there, and the
// controls it locks.
#include "app/tintra_dlg.h"
#include "pages/calibration_ids.h"
#include "pages/setup_ids.h"

namespace tintra {

using namespace main_window;

void CTintraDlg::createAging() {
  aging_ = std::make_unique<AgingRun>(AgingContext{
      runEnvironment(),
      [this] {
        return AgingSettings{setup_->agingTimeMinutes, setup_->agingPeriodMinutes,
                             setup_->settings().startCalibrationAfterAging != 0};
      },
      [this](int position, int total) {
        auto& bar = setup_->controls().get<ProgressBar>(setup::kCopyProgress);
        bar.setRange(0, total);
        bar.setPosition(position);
      },
      [this](bool running) { showAgingRunning(running); },
      [this] {
        controls_.get<TabControl>(kTabs).setCurrent(kCalibrationPage);
        ShowSelectedPage();
        calib_->controls().get<Button>(calib::kCalibrate).click();
      },
  });
  runner_.add(*aging_);
}

// While the run goes on only its own "Stop" stays usable.
void CTintraDlg::showAgingRunning(bool running) {
  auto& calibrate = calib_->controls().get<Button>(calib::kCalibrate);
  auto& agingButton = setup_->controls().get<Button>(setup::kAgingStart);
  if (!running) {
    SetControlsEnabled(true, ControlLock::Unlocked);
    agingButton.setCaption("Start");
    calibrate.setEnabled(true);
    calibrate.setCaption("Calibrate");
    return;
  }
  measure_->EnableMeasureControls(false, false);
  calib_->EnableForOperation(false, false);
  calibrate.setCaption("Calibrate");
  setup_->EnableSetupControls(false);
  agingButton.setEnabled(true);
  agingButton.setCaption("Stop");
  controls_.control(kContinuously).setEnabled(false);
  controls_.control(kMeasure).setEnabled(false);
}

}  // namespace tintra
