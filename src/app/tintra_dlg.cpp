/*
 * Builds the main window, its controls and pages, and every procedure, and keeps the modeless
 * dialogs, which are made on first use. The constructor routes the runner's ends of runs to
 * recordRun, and the loop's timers and posted commands to OnTimer and PreTranslateMessage.
 * OnInitDialog then makes the controls and, only when serial ports exist, the pages and the
 * procedures, each registered with the runner. Meter settings are read afresh from the Setup page
 * on every call. Monitor commands go out through a link built for each send.
 */
#include "app/tintra_dlg.h"

#include <ostream>

#include "calibration/test_cube.h"
#include "measurement/uniformity_report_block.h"
#include "monitor/monitor_commands.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"
#include "platform/text_scan.h"

namespace tintra {

using namespace main_window;

CTintraDlg::CTintraDlg(AppEnvironment environment, VersionWords version)
    : runner_(environment.loop, [this] { UpdateMeasureProgress(); }),
      lutFolder(environment.startDirectory),
      env_(std::move(environment)),
      version_(version),
      log_(controls_.add<Edit>(kLog)),
      k10_(env_.ports, env_.loop),
      recorder_(env_.loop, log_,
                std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                    std::to_string(version.third) + "." + std::to_string(version.fourth)) {
  recorder_.keepIn(env_.startDirectory);
  // Every run the runner finishes is recorded, whichever procedure it was.
  runner_.onFinished = [this](const RunOutcome& outcome) { recordRun(outcome); };
  // These handlers hold `this`, so the window must outlive the loop's use of them.
  env_.loop.setTimerHandler([this](int id) { OnTimer(id); });
  env_.loop.setCommandHandler([this](int group, int value) { PreTranslateMessage(group, value); });
}

CTintraDlg::~CTintraDlg() {
  // Nothing is sent to the devices at shutdown; the ports are only closed.
  Close(meterSerial_);
  Close(monitorSerial_);
}

bool CTintraDlg::OnClose() {
  // Only a running procedure makes the window ask; any answer but Yes keeps it open with its
  // timers going.
  if (procedureRunning() &&
      env_.prompts.showMessage({kStopRunAndQuitQuestion, kWindowTitle, MessageButtons::YesNo,
                                MessageIcon::Question}) != MessageAnswer::Yes)
    return false;
  // Kills every timer id from kMeterSetupTimer through kDataCopyTimer inclusive, so a timer meant
  // to stop on close needs an id in that range.
  killTimers(kMeterSetupTimer, kDataCopyTimer);
  return true;
}

bool CTintraDlg::OnInitDialog() {
  // Controls come first so the no-port path has something to disable; resetProcedureState runs
  // while meters_ is still null, which its check allows.
  createControls();
  resetProcedureState();
  UpdateLamps(0, 0, true);
  controls_.get<Picture>(kPicture).setImage(kPictureImage);
  // With no port, every control is disabled and the pages are never built, so pagesCreated() stays
  // false and the page accessors must not be used.
  if (env_.portNames.empty()) {
    env_.prompts.showMessage({kNoPortMessage, kWindowTitle, MessageButtons::Ok, MessageIcon::None});
    for (int id : controls_.ids()) controls_.control(id).setEnabled(false);
    return false;
  }
  createPages();

  auto& measured = controls_.get<ListView>(kMeasuredData);
  measured.setGridLines(true);
  controls_.get<Edit>(kMonitorLabel).setText("Monitor");
  controls_.get<Edit>(kMeterLabel).setText("Colorimeter");
  auto& tabs = controls_.get<TabControl>(kTabs);
  for (const char* caption : {"Measure", "Calibration", "Setup"}) tabs.addTab(caption);
  // The window opens on the Setup page; ShowSelectedPage at the end records that index.
  tabs.setCurrent(kSetupPage);
  controls_.get<Edit>(kCalibrationId).setLimit(kCalibrationIdLength);

  // Column 0 is zero wide, so the rows' empty first text stays hidden; the seven labels go into
  // column 1.
  measured.addColumn({"Index", 0, ListView::Align::Center});
  measured.addColumn({"Index", 50, ListView::Align::Center});
  measured.addColumn({"Value", 105, ListView::Align::Center});
  for (const char* label : {"x", "y", "u'", "v'", "Lv", "T", "Δuv"}) {
    const int row = measured.addRow("");
    measured.setItemText(row, 1, label);
  }

  // The white targets follow the Calibration page's target luminance, so calib_ must already
  // exist.
  buildWhiteTargets();
  auto& whiteList = calib_->controls().get<ListView>(calib::kWhiteList);
  SetUpWhiteList(whiteList, whiteTargets_);
  calib_->tickedRows = 0;
  // Builds tickedRows with bit n set for each ticked row n: rows 0 and 2 ticked give 0b101 = 5.
  // kWhiteRowCount must stay below the width of unsigned for the shift.
  for (int row = 0; row < kWhiteRowCount; ++row) {
    if (whiteTargets_[static_cast<std::size_t>(row)].ticked) calib_->tickedRows |= 1u << row;
  }
  SetUpColorSpaceList(calib_->controls().get<ListView>(calib::kColorSpaceList));
  tableRun_->results().Reset();
  showColorSpaceEntry(0);
  tableRun_->results().Reset();
  env_.loop.postCommand(kCalibrationGroup, 7);

  // Continuously starts ticked, but, like Measure, it starts disabled.
  controls_.get<Button>(kContinuously).setChecked(true);
  controls_.control(kMeasure).setEnabled(false);
  controls_.control(kContinuously).setEnabled(false);
  ShowSelectedPage();
  return true;
}

void CTintraDlg::createControls() {
  auto& c = controls_;
  auto& tabs = c.add<TabControl>(kTabs);
  tabs.onSelect = [this] { ShowSelectedPage(); };
  c.add<Button>(kConnect, Button::Kind::PushLikeCheckBox, "Connect").onClick = [this] {
    OnConnectClicked();
  };
  c.add<Picture>(kMonitorLamp);
  c.add<Picture>(kMeterLamp);
  c.add<Edit>(kMonitorLabel).setReadOnly(true);
  c.add<Edit>(kMeterLabel).setReadOnly(true);
  c.add<Edit>(kCalibrationId).onEnter = [this] {
    // The window sees the Enter key go down and come up: both run the command.
    OnCalibrationIdEnter();
    OnCalibrationIdEnter();
  };
  c.add<ListView>(kMeasuredData);
  c.add<ProbeIndicator>(kProbePosition);
  c.add<Button>(kMeasure, Button::Kind::Push, "Measure").onClick = [this] {
    StartSingleMeasurement();
  };
  c.add<Button>(kContinuously, Button::Kind::CheckBox, "Continuously").onClick = [this] {
    ToggleContinuous();
  };
  // Fetched rather than added: log_ already added this Edit in the constructor's initialiser list.
  c.get<Edit>(kLog).setReadOnly(true);
  c.add<Button>(kClearLog, Button::Kind::Push, "Clear").onClick = [this] { log_.ClearLog(); };
  c.add<Button>(kSaveLog, Button::Kind::Push, "Save as..").onClick = [this] {
    SaveLog(log_, MonitorId, env_.prompts);
  };
  c.add<Picture>(kPicture);
  c.add<Button>(kAbout, Button::Kind::Push, "About").onClick = [this] { ShowAboutBox(); };
  c.add<Button>(kCreate, Button::Kind::Push, "Create").onClick = [this] { CreateTestCube(); };
  c.add<Button>(kHistory, Button::Kind::Push, "History").onClick = [this] { ShowHistory(); };
}

void CTintraDlg::createPages() {
  // Order matters: measureDisplay_ wraps measure_, calibrationDisplay_ needs calib_ and setup_,
  // and the procedures below take runEnvironment(), which needs the pages.
  measure_ = std::make_unique<CMeasure>(env_.loop);
  measure_->OnInitDialog();
  measureDisplay_ = std::make_unique<MeasurePageDisplay>(*measure_);
  calib_ = std::make_unique<Ccalib>(env_.loop, env_.prompts, calibration_.data);
  calib_->OnInitDialog();
  // This hook reaches tableRun_, which is made only in createTableRuns at the end, so it must not
  // fire before then.
  calib_->resetColorSpaceResults = [this] { tableRun_->results().Reset(); };
  calib_->targetsLoaded = [this](const std::vector<TargetRow>& rows) {
    TakeTargetFileRows(whiteTargets_, rows);
  };
  setup_ =
      std::make_unique<Setup>(env_.loop, env_.prompts, log_, env_.portNames, env_.startDirectory,
                              version_.major * 100 + version_.minor, env_.givenPorts);
  setup_->OnInitDialog();
  Edit& recordsServer = setup_->controls().get<Edit>(setup::kRecordsServer);
  recordsServer.setText(recorder_.shownServer());
  recordsServer.onEnter = [this] { OnRecordsServerEnter(); };
  calibrationDisplay_.emplace(*calib_, *setup_);
  createReportBlocks();
  meters_ = std::make_unique<MeterSession>(MeterContext{
      env_.loop,
      log_,
      meterSerial_,
      env_.ports,
      k10_,
      env_.jeti,
      env_.spyder,
      [this](int red, int green, int blue) {
        // A meter session shows a patch by telling the monitor to draw that colour, with the three
        // channels packed into one value.
        send(MonitorCommand::DrawPattern, PackRgb(red, green, blue), 0);
      },
      setup_->controls().get<ComboBox>(setup::kCalFile),
      controls_.get<ListView>(kMeasuredData),
      env_.console,
  });
  measurement_ = std::make_unique<MeasurementRun>(MeasurementContext{
      runEnvironment(),
      *measureDisplay_,
      probePosition,
      probeIndicator(),
      calibration_.data.PanelGammaOffset,
      [this] { return calib_->targetGamma; },
      [this] { return startUniformityFromMeasurePage(); },
  });
  // Each procedure is registered as soon as it is made; report blocks are written in the order
  // they are added.
  runner_.add(*measurement_);
  singleMeasurement_ = std::make_unique<SingleMeasurement>(SingleMeasurementContext{
      runEnvironment(),
      [this](bool waiting) {
        controls_.get<Button>(kMeasure).setCaption(waiting ? "Wait" : "Measure");
      },
  });
  runner_.add(*singleMeasurement_);
  uniformity_ = std::make_unique<UniformityRun>(
      UniformityContext{runEnvironment(), probePosition, probeIndicator(), *measureDisplay_});
  // Where the probe follows the marker, the uniformity run does not ask the operator to move it.
  uniformity_->settings.askOperator = !env_.probeFollowsMarker;
  runner_.add(*uniformity_);
  AddReportBlock(std::make_unique<UniformityReportBlock>(*measureDisplay_, *uniformity_));
  createVerification();
  createHdrVerification();
  createRefinement();
  createMeterMatching();
  createWarmUpCheck();
  createMonitorProcedures();
  createTableRuns();
  createCalibrations();
}

void CTintraDlg::resetProcedureState() {
  // meters_ is null when start-up calls this, so then only the probe position and the run state
  // are reset.
  if (meters_) meters_->state.rawX = meters_->state.rawY = meters_->state.rawLv = 0.0;
  probePosition = 0;
  RunState& run = runner_.state();
  run.OperationCode = kIdle;
  run.OperationStep = 0;
  run.ProgressCount = 0;
}

void CTintraDlg::buildWhiteTargets() {
  whiteTargets_ = BuildWhiteTargets(calib_->targetLuminance);
}

void CTintraDlg::showColorSpaceEntry(int standard) {
  ShowColorSpaceEntry(calib_->controls().get<ListView>(calib::kColorSpaceList),
                      tableRun_->results(), static_cast<ColorStandard>(standard),
                      calib_->targetLuminance, 128, 128, 128);
}

void CTintraDlg::UpdateLamps(int monitorOk, int meterOk, bool force) {
  // lamps_ works out what changed; only those changes are drawn and logged.
  showLampChanges(lamps_.update(monitorOk, meterOk, force));
}

void CTintraDlg::showLampChanges(const ConnectionLamps::Changes& changes) {
  auto show = [this](int id, bool lit) {
    controls_.get<Picture>(id).setImage(lit ? kLampLitImage : kLampDarkImage);
  };
  // A lamp is redrawn only when its state changed, from lamps_ as it stands after the update.
  if (changes.monitor) show(kMonitorLamp, lamps_.monitorLit());
  if (changes.meter) show(kMeterLamp, lamps_.meterLit());
  // A device that falls silent, or never answers after Connect, is told once in the log.
  if (changes.monitorSilent) log_.LogLine(kLogSystem, kMonitorSilentText);
  if (changes.meterSilent) log_.LogLine(kLogSystem, kMeterSilentText);
}

void CTintraDlg::ShowSelectedPage() {
  // Only records the tab's index, which shownPage() hands out.
  shownPage_ = controls_.get<TabControl>(kTabs).current();
}

void CTintraDlg::created(ModelessDialog& dialog) {
  // Called only where a dialog is first made, so each dialog is announced once.
  if (onDialogCreated) onDialogCreated(dialog);
}

void CTintraDlg::ShowAboutBox() {
  // Made and wired on the first click only; later clicks show the same dialog again.
  if (!about_) {
    created(about_.emplace(MakeAboutBox(version_.major, version_.minor)));
    about_->controls().get<Button>(dialog_ids::kOk).onClick = [this] { about_->close(); };
  }
  about_->show();
}

void CTintraDlg::ShowCopyConfirmation() {
  if (!copyConfirmation_) {
    created(copyConfirmation_.emplace(MakeCopyConfirmation()));
    auto& c = copyConfirmation_->controls();
    // OK closes the dialog, then posts the copy command for the loop to deliver.
    c.get<Button>(dialog_ids::kOk).onClick = [this] {
      copyConfirmation_->close();
      env_.loop.postCommand(kCopyGroup, 3);
    };
    c.get<Button>(dialog_ids::kCancel).onClick = [this] { copyConfirmation_->close(); };
  }
  // The fields are filled again on every show, so they name the image's source model and the
  // current MonitorId.
  auto& c = copyConfirmation_->controls();
  c.get<Edit>(dialog_ids::kCopySource).setText(eepromImage.sourceModel);
  c.get<Edit>(dialog_ids::kCopyTarget).setText(MonitorId);
  copyConfirmation_->show();
}

void CTintraDlg::CreateTestCube() {
  tintra::CreateTestCube(env_.startDirectory, log_);
}

ModelessDialog& CTintraDlg::savePromptDialog() {
  if (!savePrompt_) {
    created(savePrompt_.emplace(MakeSavePrompt()));
    auto& c = savePrompt_->controls();
    c.get<Button>(dialog_ids::kOk).onClick = [this] {
      // Both buttons stop the sound before closing; only OK posts the save command.
      env_.sound.stop();
      env_.loop.postCommand(kSaveNowGroup, 255);
      savePrompt_->close();
    };
    c.get<Button>(dialog_ids::kCancel).onClick = [this] {
      env_.sound.stop();
      savePrompt_->close();
    };
  }
  return *savePrompt_;
}

ModelessDialog& CTintraDlg::failureNoticeDialog() {
  if (!failureNotice_) {
    created(failureNotice_.emplace(MakeFailureNotice()));
    // OK and the close box share one lambda, so either way the sound stops.
    auto close = [this] {
      env_.sound.stop();
      failureNotice_->close();
    };
    failureNotice_->controls().get<Button>(dialog_ids::kOk).onClick = close;
    failureNotice_->onCloseBox = close;
  }
  return *failureNotice_;
}

MeterSettings CTintraDlg::meterSettings() const {
  const auto& c = setup_->controls();
  // Parses the box's selected text as an integer and takes the fallback when it does not parse: an
  // empty baud choice gives 9600.
  auto number = [&c](int id, int fallback) {
    return ScanInt(c.get<ComboBox>(id).selectedText()).value_or(fallback);
  };
  MeterSettings settings;
  settings.type = setup_->meterType();
  settings.portName = c.get<ComboBox>(setup::kMeterPort).selectedText();
  settings.baudRate = static_cast<std::uint32_t>(number(setup::kBaudRate, 9600));
  settings.dataBits = number(setup::kDataBits, 8);
  // Parity and stop bits pass on their list positions, not their text.
  settings.parity = c.get<ComboBox>(setup::kParity).selection();
  settings.stopBits = c.get<ComboBox>(setup::kStopBits).selection();
  settings.measurementWait = setup_->measurementWaitMs;
  settings.deviation = setup_->ReadSensorDeviation();
  settings.calFileSelection = c.get<ComboBox>(setup::kCalFile).selection();
  settings.jetiDeviceSelection = c.get<ComboBox>(setup::kJetiDevice).selection();
  settings.correction = correction_;
  return settings;
}

bool CTintraDlg::continuously() const {
  return controls_.get<Button>(kContinuously).isChecked();
}

CycleMode CTintraDlg::cycleMode() const {
  // Whether Continuously is ticked, then whether an operation is under way, meaning its code is
  // not kIdle.
  return {continuously(), runner_.state().OperationCode != kIdle};
}

void CTintraDlg::send(MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  // A new link is built for each command, and the current operation code goes with it.
  MonitorLink link = monitor();
  SendMonitorCommand(link, runner_.state().OperationCode, command, value, sleepMs);
}

void CTintraDlg::killTimers(int first, int last) {
  for (int id = first; id <= last; ++id) env_.loop.killTimer(id);
}

}  // namespace tintra
