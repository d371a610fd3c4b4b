// The main window's model: owns the pages, links, meters, procedure state and log, and runs
// every procedure one timer tick at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/calibration_page_display.h"
#include "app/connection_lamps.h"
#include "app/measure_page_display.h"
#include "app/modeless_dialogs.h"
#include "app/run_recorder.h"
#include "calibration/adc_calibration.h"
#include "calibration/aging_run.h"
#include "calibration/calibration_context.h"
#include "calibration/calibration_document.h"
#include "calibration/color_space_calibration.h"
#include "calibration/data_copy.h"
#include "calibration/gamma_calibration.h"
#include "calibration/gamma_remeasurement.h"
#include "calibration/input_source_switch.h"
#include "calibration/monitor_identification.h"
#include "calibration/quick_lut/lut_refinement.h"
#include "calibration/quick_lut/quick_lut_calibration.h"
#include "calibration/table_run.h"
#include "calibration/warm_up_check.h"
#include "calibration/white_gain_readback.h"
#include "calibration/white_point_calibration.h"
#include "calibration/white_targets.h"
#include "files/report.h"
#include "graphs/probe_indicator.h"
#include "measurement/hdr_verification_run.h"
#include "measurement/match_patch_pass.h"
#include "measurement/measurement_run.h"
#include "measurement/single_measurement.h"
#include "measurement/uniformity_run.h"
#include "measurement/verification_run.h"
#include "meters/k10/kclmtr.h"
#include "meters/meter_session.h"
#include "meters/reading_correction.h"
#include "monitor/eeprom_transfer.h"
#include "monitor/monitor_link.h"
#include "monitor/monitor_reply.h"
#include "pages/calibration_page.h"
#include "pages/measure_page.h"
#include "pages/setup_page.h"
#include "platform/controls.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"
#include "platform/serial_link.h"
#include "platform/sound.h"
#include "run/log_pane.h"
#include "run/procedure_runner.h"
#include "run/run_environment.h"
#include "run/run_journal_keeper.h"

namespace tintra {

class JetiLibrary;
class SpyderLibrary;

// What the platform gives the main window.
struct AppEnvironment {
  EventLoop& loop;
  Prompts& prompts;
  Sound& sound;
  SerialPortOpener& ports;
  JetiLibrary* jeti = nullptr;      // nullptr when the JETI library is not installed
  SpyderLibrary* spyder = nullptr;  // nullptr when the Spyder4 library is not installed
  std::ostream& console;            // the Spyder4 set-up writes a few lines here
  std::vector<std::string> portNames;
  std::filesystem::path startDirectory;  // Config.ini lives here
  // The simulated bench's probe reads wherever the marker is drawn, so no one is asked to move
  // it for the uniformity measurement.
  bool probeFollowsMarker = false;
  // The ports named on the command line, in their order (also in `portNames`): the first start
  // gives the monitor the first and the meter the second.
  std::vector<std::string> givenPorts = {};
};

// The program's version words.
struct VersionWords {
  int major = 0;
  int minor = 0;
  int third = 0;
  int fourth = 0;
};

class CTintraDlg : private CalibrationHost {
  // First, so that the run state it owns is there before anything refers to it.
  ProcedureRunner runner_;

 public:
  CTintraDlg(AppEnvironment environment, VersionWords version);
  ~CTintraDlg() override;
  CTintraDlg(const CTintraDlg&) = delete;
  CTintraDlg& operator=(const CTintraDlg&) = delete;

  // Start-up: builds the window and its pages; false when there is no serial port.
  bool OnInitDialog();
  // The window is asked to close: true when it may. While a procedure runs the operator is asked
  // first, since a run can take hours; a window that closes stops every timer.
  bool OnClose();
  // A procedure of the dispatcher, or one on its own timer (the data copy).
  bool procedureRunning() const { return runner_.busy(); }

  // Lamps and pages.
  void UpdateLamps(int monitorOk, int meterOk, bool force);
  void ShowSelectedPage();
  void ShowAboutBox();
  void ShowCopyConfirmation();
  // The "Create" button: writes the synthetic test table into the working folder.
  void CreateTestCube();
  // The "History" button: the connected monitor's recorded runs, read afresh, in their dialog.
  void ShowHistory();
  // Enter in the Setup page's records server box: the server kept in Station.ini, or the
  // operator told why not and the box back as it was.
  void OnRecordsServerEnter();

  // The measurement cycle and its helpers.
  void OnTimer(int id);
  void UpdateMeasureProgress();
  void StartSingleMeasurement();
  void ToggleContinuous();
  void SetControlsEnabled(bool enable, ControlLock mode);
  // The Calibration page's "Calibrate"/"Stop": true when a run was started.
  bool StartOrStopCalibration();
  // The Measure page's "Verify"/"Stop": verifies the colour space shown in the page's "Color
  // Space:" list (the Calibration page's choice while that shows Native), on the monitor or,
  // when the operator picks a .cube file, through it. True when a run was started.
  bool StartOrStopVerification();

  // The Measure page's "Save as..": the report of the results, saved where the operator says.
  void SaveMeasurementReport();
  // A block of the measurement report, written after the Measure page's colour spaces and
  // before the white gains, in the order added.
  void AddReportBlock(std::unique_ptr<ReportBlock> block);

  // Commands posted by the pages and dialogs; true when handled here.
  bool PreTranslateMessage(int group, int value);
  // Enter in the Cal. ID box.
  void OnCalibrationIdEnter();

  // Connect and Disconnect.
  void OnConnectClicked();
  // Whether the monitor identification after Connect is still going on.
  bool identifying() const { return identification_ && identification_->running(); }
  const MonitorIdentification& identification() const { return *identification_; }
  void SetConnectedControls(bool connected);

  ControlSet& controls() { return controls_; }
  CLogEdit& log() { return log_; }
  const CLogEdit& log() const { return log_; }
  Setup& setupPage() { return *setup_; }
  Ccalib& calibrationPage() { return *calib_; }
  CMeasure& measurePage() { return *measure_; }
  MeasurementRun& measurement() { return *measurement_; }
  UniformityRun& uniformity() { return *uniformity_; }
  VerificationRun& verification() { return *verification_; }
  HdrVerificationRun& hdrVerification() { return *hdrVerification_; }
  LutRefinement& refinement() { return *refinement_; }
  // The pass the meter matching and the drift check read their patches with.
  MatchPatchPass& matchPass() { return *matchPass_; }
  // Whether the panel has stopped drifting, before a unit is calibrated.
  WarmUpCheck& warmUpCheck() { return *warmUpCheck_; }
  // The correction matrix every reading goes through from now on (none: the meter's own
  // readings); the log names it.
  void UseReadingCorrection(std::optional<ReadingCorrection> correction);
  const std::optional<ReadingCorrection>& readingCorrection() const { return correction_; }
  // The serial number the connected meter told, where it tells one (the K-10's); empty otherwise.
  std::string connectedMeterSerial() const;
  ProbeIndicator& probeIndicator() {
    return controls_.get<ProbeIndicator>(main_window::kProbePosition);
  }
  MeterSession& meters() { return *meters_; }
  const DataCopy& dataCopy() const { return *dataCopy_; }
  const AgingRun& aging() const { return *aging_; }
  const WhiteGainReadBack& gainReadBack() const { return *gainReadBack_; }
  KClmtr& k10() { return k10_; }
  SerialLink& monitorSerial() { return monitorSerial_; }
  SerialLink& meterSerial() { return meterSerial_; }
  bool monitorConnected() const { return lamps_.monitorLit(); }
  bool meterConnected() const { return lamps_.meterLit(); }
  const WhiteTargets& whiteTargets() const { return whiteTargets_; }
  WhitePointCalibration& whitePointCalibration() { return *whitePointCalibration_; }
  // The colour-space calibration, the quick LUT, and the table run they share.
  ColorSpaceCalibration& colorSpaceCalibration() { return *colorSpace_; }
  const QuickLutCalibration& quickLut() const { return *quickLut_; }
  const TableRun& tableRun() const { return *tableRun_; }
  // What the colour calibrations found: the latest run's plan and how far it came, the gamma it
  // fitted or re-measured, the white rows' gains.
  const CalibrationDocument& calibrationDocument() const { return calibration_; }
  // The calibration data the Calibration page's file buttons save, load and copy.
  CalibrationData& calibrationData() { return calibration_.data; }
  // The dialogs, once created.
  ModelessDialog* aboutBox() { return about_ ? &*about_ : nullptr; }
  ModelessDialog* savePrompt() { return savePrompt_ ? &*savePrompt_ : nullptr; }
  ModelessDialog* failureNotice() { return failureNotice_ ? &*failureNotice_ : nullptr; }
  ModelessDialog* copyConfirmation() { return copyConfirmation_ ? &*copyConfirmation_ : nullptr; }
  ModelessDialog* correctionConfirmation() {
    return correctionConfirmation_ ? &*correctionConfirmation_ : nullptr;
  }
  ModelessDialog* history() { return history_ ? &*history_ : nullptr; }
  bool pagesCreated() const { return setup_ != nullptr; }
  // The page the tab control shows (0 Measure, 1 Calibration, 2 Setup), -1 before start-up.
  int shownPage() const { return shownPage_; }

  ProcedureRunner& runner() { return runner_; }
  const ProcedureRunner& runner() const { return runner_; }
  // Where every run is recorded when it ends: the working folder's records unless a front end
  // says otherwise.
  RunRecorder& recorder() { return recorder_; }
  int probePosition = 0;
  int autoSaveCountdown = kAutoSaveSeconds;
  std::string MonitorId;
  // Where the colour-space calibration writes its tables and "Start.txt": the working folder.
  std::filesystem::path lutFolder;
  // The reading journals of calibration and measurement runs, made in lutFolder unless a file
  // is given.
  RunJournalKeeper& readingJournals() { return readingJournals_; }
  const RunJournalKeeper& readingJournals() const { return readingJournals_; }
  EepromImage eepromImage;  // the colour data read from one monitor, to write into another

  // Told of every reading the "Measured Data" list shows (the terminal front end prints them).
  std::function<void(const ColorReading&)> onReadingShown;
  // Told when a modeless dialog is made, on its first use, before it is first shown.
  std::function<void(ModelessDialog&)> onDialogCreated;

 private:
  MonitorLink monitor() { return {monitorSerial_, env_.loop, log_, &shownPatch_}; }
  // What the procedures behind the Procedure interface work with; after the pages are made.
  RunEnvironment runEnvironment();
  MeterSettings meterSettings() const;
  CycleMode cycleMode() const;
  bool continuously() const;
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void sleep(Millis ms) { env_.loop.sleep(ms); }
  void setTimer(int id, Millis ms) { env_.loop.setTimer(id, ms); }
  void killTimers(int first, int last);
  // The lamps that changed shown anew, a device newly fallen silent told in the log.
  void showLampChanges(const ConnectionLamps::Changes& changes);
  void resetProcedureState();

  void createControls();
  void createPages();
  void buildWhiteTargets();
  void showColorSpaceEntry(int standard);
  void createReportBlocks();
  Report measurementReport();
  void created(ModelessDialog& dialog);
  ModelessDialog& savePromptDialog();
  ModelessDialog& failureNoticeDialog();

  // The runner's end of a run: recorded with what the window knows of it.
  void recordRun(const RunOutcome& outcome);
  RunFacts factsOfRun(const RunOutcome& outcome) const;
  void requestTick();
  void completionTick();
  void dispatch();
  void createTableRuns();
  // The calibrations of the Calibration page, registered with the runner; after the pages.
  void createCalibrations();
  void ShowSavePrompt() override;
  void ShowFailureNotice() override;
  void ShowColorSpaceTarget(int colorSpace) override;
  void StartMeasurementAfterCalibration(bool colorSpace) override;
  void StoreGammaReading(int step, const ColorReading& reading) override;
  void ShowGammaResult(const ColorReading& last) override;
  // The monitor procedures behind the Procedure interface, registered with the runner.
  void createMonitorProcedures();
  void createAging();
  void createIdentification();
  void showAgingRunning(bool running);
  void createVerification();
  void createHdrVerification();
  void createMeterMatching();
  void createWarmUpCheck();
  // The Setup page's "Correction" choice read and weighed against the meter: put in use, or asked
  // about when it was made for another meter.
  void correctionChosen();
  ModelessDialog& correctionConfirmationDialog();
  std::optional<ColorStandard> standardToVerify();
  bool startHdrVerification();
  void showVerificationRunning(bool running);
  void createRefinement();
  bool startDataCopy();
  // The close of a procedure of the Calibration page that `end` ended (the operator's stop or a
  // silent device), as a calibration's; returns the line it logged.
  std::string closeCalibrationRun(RunEnd end);
  bool startCalibration(int operationCode, Millis firstRequest);
  // The uniformity measurement, from the Measure page (its progress there) or the Calibration
  // page; the caller has locked the controls.
  bool startUniformityFromMeasurePage();
  bool startUniformityFromCalibrationPage();
  void autoSaveTick();

  void connect();
  void disconnect();
  void resetPageButtons();

  bool requireMonitor();
  bool requireMeter();
  bool requireBoth();
  void patternCommand(int value);
  void manualGains();
  void saveNow(int rows);
  void searchJeti();
  void readEeprom();
  void writeEeprom();

  AppEnvironment env_;
  VersionWords version_;
  ControlSet controls_;
  CLogEdit log_;
  ConnectionLamps lamps_;
  SerialLink monitorSerial_;
  SerialLink meterSerial_;
  KClmtr k10_;
  std::unique_ptr<MeterSession> meters_;
  std::unique_ptr<CMeasure> measure_;
  std::unique_ptr<MeasurePageDisplay> measureDisplay_;  // the measurement procedures' view of it
  std::unique_ptr<MeasurementRun> measurement_;
  std::unique_ptr<SingleMeasurement> singleMeasurement_;
  std::unique_ptr<UniformityRun> uniformity_;
  std::unique_ptr<VerificationRun> verification_;
  std::unique_ptr<HdrVerificationRun> hdrVerification_;
  std::unique_ptr<LutRefinement> refinement_;
  std::unique_ptr<WarmUpCheck> warmUpCheck_;
  std::unique_ptr<MatchPatchPass> matchPass_;
  std::optional<ReadingCorrection> correction_;
  // A correction the operator chose to use on a meter it was not made for, and that meter.
  struct CorrectionConsent {
    ReadingCorrection correction;
    MeterType model = MeterType::Ca310;
    std::string serial;
    bool operator==(const CorrectionConsent&) const = default;
  };
  std::optional<CorrectionConsent> askedConsent_;  // the question the dialog puts
  std::optional<CorrectionConsent> consent_;       // the last one the operator gave
  std::unique_ptr<Ccalib> calib_;
  std::unique_ptr<Setup> setup_;
  // The pages as the calibrations and the data copy read and show them; made with the pages.
  std::optional<CalibrationPageDisplay> calibrationDisplay_;
  WhiteTargets whiteTargets_;
  CalibrationDocument calibration_;
  // What the calibrations work with, and the calibrations; made with the pages.
  std::optional<CalibrationContext> calibrationContext_;
  std::optional<WhitePointCalibration> whitePointCalibration_;
  std::optional<GammaCalibration> gammaCalibration_;
  std::optional<GammaRemeasurement> gammaRemeasurement_;
  std::optional<AdcCalibration> adcCalibration_;
  std::unique_ptr<TableRun> tableRun_;
  std::unique_ptr<ColorSpaceCalibration> colorSpace_;
  std::unique_ptr<QuickLutCalibration> quickLut_;
  std::unique_ptr<MonitorIdentification> identification_;
  std::unique_ptr<DataCopy> dataCopy_;
  std::unique_ptr<AgingRun> aging_;
  std::unique_ptr<InputSourceSwitch> inputSource_;
  std::unique_ptr<WhiteGainReadBack> gainReadBack_;
  int lastManualRow_ = -1;
  int shownPage_ = -1;
  // The report's blocks: the Measure page's results and those added, then the white gains.
  std::vector<std::unique_ptr<ReportBlock>> reportBlocks_;
  std::unique_ptr<ReportBlock> whiteGainReportBlock_;
  std::optional<ModelessDialog> about_;
  std::optional<ModelessDialog> history_;
  std::optional<ModelessDialog> savePrompt_;
  std::optional<ModelessDialog> failureNotice_;
  std::optional<ModelessDialog> copyConfirmation_;
  std::optional<ModelessDialog> correctionConfirmation_;
  ShownPatch shownPatch_;  // what the monitor was last told to show
  RunJournalKeeper readingJournals_{lutFolder, MonitorId};
  RunRecorder recorder_;
};

}  // namespace tintra
