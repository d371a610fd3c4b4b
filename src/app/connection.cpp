// Connect and Disconnect: opening the monitor and the meter, the monitor's identification, and
// the controls that depend on the connection.
#include <cstdio>

#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_reply.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"

namespace tintra {

using namespace main_window;

namespace {

constexpr Millis kFirstTickDelay = 10;
constexpr Millis kDisconnectSettle = 500;
constexpr std::uint32_t kMonitorBaud = 9600;

}  // namespace

void CTintraDlg::OnConnectClicked() {
  if (!pagesCreated()) return;
  if (controls_.get<Button>(kConnect).isChecked()) {
    connect();
  } else {
    disconnect();
  }
}

void CTintraDlg::resetPageButtons() {
  auto& measureButton = measure_->controls().get<Button>(measure::kMeasure);
  measureButton.setCaption("Measure");
  measureButton.setChecked(false);
  auto& calibrate = calib_->controls().get<Button>(calib::kCalibrate);
  calibrate.setCaption("Calibrate");
  calibrate.setChecked(false);
  setup_->controls().get<Button>(setup::kAgingStart).setCaption("Start");
}

void CTintraDlg::connect() {
  resetProcedureState();
  log_.ClearLog();
  char title[64];
  std::snprintf(title, sizeof title, "Varnok Calibration Suite OX3 - V%d.%d", version_.major,
                version_.minor);
  log_.LogLine(kLogSystem, title);
  resetPageButtons();

  // The whole port name: device paths are longer than the nine characters of a COM name.
  monitorSerial_.portName = setup_->controls().get<ComboBox>(setup::kMonitorPort).selectedText();
  monitorSerial_.baudRate = kMonitorBaud;
  monitorSerial_.dataBits = 8;
  monitorSerial_.parity = kNoParity;
  monitorSerial_.stopBits = kOneStopBit;
  if (!Open(monitorSerial_, env_.ports)) log_.LogLine(kLogSystem, "Cannot open monitor port");

  const MeterSettings settings = meterSettings();
  meters_->OpenMeter(settings);
  SetConnectedControls(true);
  killTimers(kMeterSetupTimer, kIdentifyTimer);
  meters_->SendConnectionSequence(settings);
  lamps_.watchAfresh();
  if (monitorSerial_.open) {
    identification_->Start();
    runner_.state().OperationStep = 0;
  } else {
    identification_->Forget();  // no monitor answers on a port that did not open
  }
  // The folder may hold new matrices; the one chosen is weighed again now the meter tells its
  // serial number.
  setup_->RefreshCorrectionList();
  if (setup_->chosenCorrectionFile()) correctionChosen();
  if (meters_->state.meterPresent) {
    controls_.get<Edit>(kMeterLabel).setText(std::string(MeterTypeName(settings.type)));
    if (!monitorSerial_.open) setTimer(kMeterSetupTimer, kFirstTickDelay);
  }
}

void CTintraDlg::disconnect() {
  resetProcedureState();
  // Every timer: a running auto-save countdown would otherwise save to a closed port and restart
  // the measurement cycle, which would then run on while disconnected.
  killTimers(kMeterSetupTimer, kDataCopyTimer);
  identification_->stop();
  autoSaveCountdown = kAutoSaveSeconds;
  if (savePrompt_ && savePrompt_->isShown()) {
    env_.sound.stop();
    savePrompt_->close();
  }
  resetPageButtons();
  meters_->CloseMeter(meterSettings());
  sleep(kDisconnectSettle);
  Close(monitorSerial_);
  SetConnectedControls(false);
  UpdateLamps(0, 0, true);
  probeIndicator().DrawProbePosition(0);
  controls_.get<Edit>(kMonitorLabel).setText("Monitor");
  controls_.get<Edit>(kMeterLabel).setText("Colorimeter");
}

void CTintraDlg::createIdentification() {
  identification_ = std::make_unique<MonitorIdentification>(IdentificationContext{
      runEnvironment(),
      probePosition,
      probeIndicator(),
      [this](const std::string& version) { controls_.get<Edit>(kMonitorLabel).setText(version); },
      [this](const std::string& id) {
        MonitorId = id;
        calibration_.data.CalibrationId = id;
        controls_.get<Edit>(kCalibrationId).setText(id);
      },
      [this](int level) {
        calib_->backlightLevel = static_cast<std::int8_t>(level);
        calib_->controls().get<Edit>(calib::kBacklight).setText(std::to_string(level));
        calib_->controls().get<Spin>(calib::kBacklightSpin).setPosition(level);
      },
  });
  runner_.add(*identification_);
}

void CTintraDlg::SetConnectedControls(bool connected) {
  controls_.get<Button>(kConnect).setCaption(connected ? "Disconnect" : "Connect");
  auto& measurePage = measure_->controls();
  if (connected) {
    controls_.control(kContinuously).setEnabled(true);
    setup_->LockConnectionControls(true);
    measurePage.control(measure::kMeasure).setEnabled(true);
    measurePage.control(measure::kPosition).setEnabled(true);
    measurePage.control(measure::kVerifyButton).setEnabled(true);
    calib_->EnableOnConnect(true);
    SetControlsEnabled(true, ControlLock::Unlocked);
    return;
  }
  controls_.control(kMeasure).setEnabled(false);
  controls_.control(kContinuously).setEnabled(false);
  setup_->LockConnectionControls(false);
  measurePage.control(measure::kMeasure).setEnabled(false);
  measurePage.control(measure::kPosition).setEnabled(false);
  measurePage.control(measure::kVerifyButton).setEnabled(false);
  calib_->EnableOnConnect(false);
}

}  // namespace tintra
