// The measurement cycle: the timers, the dispatch of procedure steps, progress, single and
// continuous measuring, the auto-save countdown and the locking of controls during a run.
#include <cstdio>

#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"
#include "pages/measure_ids.h"

namespace tintra {

using namespace main_window;

namespace {

constexpr Millis kIdleRestartDelay = 500;  // request tick after a reading with nothing to run

}  // namespace

void CTintraDlg::OnTimer(int id) {
  env_.loop.killTimer(id);
  switch (id) {
    case kMeterSetupTimer:
      if (meters_) setTimer(kRequestTimer, meters_->InitializeMeter(meterSettings()));
      return;
    case kRequestTimer:
      requestTick();
      return;
    case kCompletionTimer:
      completionTick();
      return;
    case kIdentifyTimer:
      identification_->Step();
      return;
    case kAutoSaveTimer:
      autoSaveTick();
      return;
    case kDataCopyTimer:
      dataCopy_->StepDataCopy();
      return;
    default:
      return;
  }
}

void CTintraDlg::requestTick() {
  // The cycle starts when the identification hands over to the meter set-up: a request armed
  // meanwhile ("Continuously" clicked right after Connect) would read the identification's
  // replies as signs of life and poll between its queries.
  if (!meters_ || identification_->running()) return;
  const bool present = meters_->state.meterPresent;
  const CycleMode mode = cycleMode();
  const RequestOutcome outcome = meters_->RequestReading(meterSettings(), mode);
  MonitorLink link = monitor();
  if (present && !mode.readingWanted()) {
    // The idle watch: only the monitor is asked, so that both lamps show who is alive.
    QueryMonitor(link, MonitorCommand::Poll);
    setTimer(kCompletionTimer, outcome.delay);
    return;
  }
  if (outcome.next == NextTick::Request) {
    setTimer(kRequestTimer, outcome.delay);
    return;
  }
  setTimer(kCompletionTimer, outcome.delay);
  const Procedure* running = runner_.running();
  QueryMonitor(link, running ? running->requestQuery() : MonitorCommand::Poll);
}

void CTintraDlg::completionTick() {
  if (!meters_) return;
  if (runner_.state().OperationCode != kCalibrateGamma) {
    const CollectOutcome collected = meters_->CollectReading(meterSettings(), cycleMode());
    MonitorLink link = monitor();
    const auto monitorBytes = static_cast<int>(ReadMonitorReply(link).size());
    UpdateLamps(monitorBytes, collected.meterOk, false);
    const DeviceSigns signs{meters_->state.meterPresent, lamps_.monitorLit(), lamps_.meterLit(),
                            collected.status == Collected::Taken};
    if (runner_.endIfDeviceSilent(signs)) return;
    if (collected.status == Collected::NotWanted) {
      setTimer(kRequestTimer, collected.requestDelay);
      runner_.state().OperationStep = 0;
      return;
    }
    if (collected.status == Collected::Rejected) {
      setTimer(kRequestTimer, collected.requestDelay);
      return;
    }
    const ColorReading& reading = meters_->state.reading;
    const bool journalLost = readingJournals_.take(runner_.running(), shownPatch_, reading);
    if (onReadingShown) onReadingShown(reading);
    if (journalLost) return;
  }
  dispatch();
}

void CTintraDlg::dispatch() {
  if (runner_.state().OperationCode == kIdle) {
    setTimer(kRequestTimer, kIdleRestartDelay);
    runner_.state().OperationStep = 0;
    tableRun_->releaseFolder();
    return;
  }
  if (!meters_->state.meterPresent) {
    // A procedure waits until the operator disconnects; a single measurement has nothing to
    // wait for and ends, or its button would read "Wait" until then.
    if (singleMeasurement_->running()) singleMeasurement_->endOnSilentDevice(RunEnd::MeterSilent);
    return;
  }
  runner_.dispatch();
}

RunEnvironment CTintraDlg::runEnvironment() {
  return {
      env_.loop,
      log_,
      env_.sound,
      env_.prompts,
      monitorSerial_,
      &shownPatch_,
      meters_->state.reading,
      runner_,
      [this] { return lamps_.monitorLit(); },
      [this] { return lamps_.meterLit(); },
      [this](bool enable, ControlLock mode) { SetControlsEnabled(enable, mode); },
  };
}

void CTintraDlg::UpdateMeasureProgress() {
  auto& c = measure_->controls();
  auto& bar = c.get<ProgressBar>(measure::kProgress);
  std::int32_t& count = runner_.state().ProgressCount;
  bar.setPosition(count);
  auto& text = c.get<Edit>(measure::kProgressText);
  if (count == 0) {
    text.setText("Ready..");
  } else if (measure_->measurementTotal > 0) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%",
                  bar.position() * 100 / measure_->measurementTotal);
    text.setText(percent);
  }
  if (count == measure_->measurementTotal) {
    count = 0;
  } else {
    ++count;
  }
}

void CTintraDlg::StartSingleMeasurement() {
  if (singleMeasurement_) singleMeasurement_->Start();
}

void CTintraDlg::ToggleContinuous() {
  if (meters_) meters_->BreakMeasurement(meterSettings());
  auto& measure = controls_.get<Button>(kMeasure);
  measure.setCaption("Measure");
  measure.setEnabled(!continuously());
  setTimer(kRequestTimer, 10);
}

void CTintraDlg::SetControlsEnabled(bool enable, ControlLock mode) {
  // Every run locks the controls as it starts: its record starts here.
  if (!enable) recorder_.started(lutFolder);
  auto& measure = controls_.get<Button>(kMeasure);
  auto& continuous = controls_.get<Button>(kContinuously);
  if (enable) {
    measure_->EnableMeasureControls(true, true);
    calib_->EnableForOperation(true, true);
    setup_->EnableSetupControls(true);
    continuous.setEnabled(true);
    measure.setEnabled(!continuously());
    return;
  }
  if (mode == ControlLock::Unlocked) return;
  const bool measuring = mode == ControlLock::Measuring;
  measure_->EnableMeasureControls(false, measuring);
  calib_->EnableForOperation(false, !measuring);
  setup_->EnableSetupControls(false);
  continuous.setEnabled(false);
  measure.setEnabled(false);
}

void CTintraDlg::autoSaveTick() {
  char text[16];
  std::snprintf(text, sizeof text, "%d Sec", autoSaveCountdown);
  savePromptDialog().controls().get<Edit>(dialog_ids::kCountdown).setText(text);
  if (--autoSaveCountdown >= 0) {
    setTimer(kAutoSaveTimer, 1000);
    return;
  }
  autoSaveCountdown = kAutoSaveSeconds;
  killTimers(kMeterSetupTimer, kIdentifyTimer);
  send(MonitorCommand::SaveEeprom, kSaveAllRows, 2000);
  setTimer(kRequestTimer, 2000);
  savePromptDialog().close();
  env_.sound.stop();
}

}  // namespace tintra
