// The panel aging run: a white screen measured at a fixed period for a fixed time.
#include <cstdio>

#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"
#include "pages/calibration_ids.h"
#include "pages/setup_ids.h"

namespace tintra {

namespace {

constexpr int kReadingsPerMinute = 60;
constexpr Millis kAgingReadingDelay = 500;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr Millis kAgingIdleRestart = 1000;

}  // namespace

void CTintraDlg::StepAging() {
  const int total = setup_->agingTimeMinutes * kReadingsPerMinute;
  const int period = setup_->agingPeriodMinutes * kReadingsPerMinute;
  auto& bar = setup_->controls().get<ProgressBar>(setup::kCopyProgress);

  if (OperationStep == 0) {
    killTimers(kMeterSetupTimer, kCompletionTimer);
    log_.LogLine(kLogSystem, "Start Aging");
    send(MonitorCommand::CalibrationExecution, 1, 3000);
    send(MonitorCommand::DrawPattern, kWhite, 1000);
    send(MonitorCommand::SetCscGamma, 1, 4000);
    OperationStep = 1;
    AgingLines.clear();
    agingLineCount_ = 0;
    AgingPeriodTick = 0;
    AgingTick = 0;
    bar.setRange(0, total);
    bar.setPosition(0);
    setTimer(kRequestTimer, 3000);
    return;
  }

  if (AgingTick < total) {
    bar.setPosition(AgingTick);
    ++AgingTick;
  }
  if (OperationStep == 2 && AgingPeriodTick < period) {
    ++AgingPeriodTick;
    setTimer(kRequestTimer, kAgingReadingDelay);
    return;
  }

  const ColorReading& r = meters_->state.reading;
  char line[160];
  std::snprintf(line, sizeof line, "Time:%d  [x:%6.4lf y:%6.4lf Lv:%6.2lf T:%5d Δuv:%6.4lf]",
                agingLineCount_++, r.x, r.y, r.lv, r.cct, r.deltaUv);
  log_.LogLine(kLogAging, line);
  // The saved record holds the first 1000 lines; the log keeps every line of a longer run.
  if (AgingLines.size() < kAgingLineCapacity) {
    AgingLines.emplace_back(line);
    if (AgingLines.size() == kAgingLineCapacity)
      log_.LogLine(kLogSystem, "Aging record full: further lines are logged but not saved.");
  }
  OperationStep = 2;

  if (AgingTick < total) {
    AgingPeriodTick = 0;
    setTimer(kRequestTimer, kAgingReadingDelay);
    return;
  }
  endAging();
  if (setup_->settings().startCalibrationAfterAging) {
    controls_.get<TabControl>(main_window::kTabs).setCurrent(kCalibrationPage);
    ShowSelectedPage();
    calib_->controls().get<Button>(calib::kCalibrate).click();
  }
}

void CTintraDlg::endAging() {
  OperationCode = kIdle;
  SetControlsEnabled(true, 2);
  setup_->controls().get<Button>(setup::kAgingStart).setCaption("Start");
  auto& calibrate = calib_->controls().get<Button>(calib::kCalibrate);
  calibrate.setEnabled(true);
  calibrate.setCaption("Calibrate");
  // The idle cycle resumes, so that the lamps keep showing both devices.
  setTimer(kRequestTimer, kAgingIdleRestart);
}

}  // namespace tintra
