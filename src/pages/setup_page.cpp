#include "pages/setup_page.h"

#include <algorithm>
#include <cctype>

#include "pages/setup_ids.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

using namespace setup;

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct SpinBox {
  int spin;
  int box;
};
constexpr SpinBox kColorSpins[] = {{kRedSpin, kRed}, {kGreenSpin, kGreen}, {kBlueSpin, kBlue}};

// Controls the operator may use only while connected and idle.
constexpr int kOperationalControls[] = {
    kGammaColorDisable, kDrawPattern,    kExitPattern,         kMeasurementWait,
    kMeasurementDelay,  kWhitePriority,  kMeasurementWaitSpin, kMeasurementDelaySpin,
    kWhitePrioritySpin, kColorSpaceStep, kMeasurePeriod,       kAgingTime,
    kAgingStart,        kAgingSave,      kReadEeprom,          kWriteEeprom,
    kCopyProgress,
};

template <std::size_t N>
void fill(ComboBox& list, const std::array<const char*, N>& entries) {
  list.clear();
  for (const char* entry : entries) list.addItem(entry);
}

void selectText(ComboBox& list, std::string_view text) {
  list.setSelection(MatchListEntry(list.items(), std::string(text)));
}

}  // namespace

int MatchListEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (equalNoCase(entries[i], text)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].size() >= text.size() &&
        equalNoCase(std::string_view(entries[i]).substr(0, text.size()), text))
      return static_cast<int>(i);
  }
  return -1;
}

Setup::Setup(EventLoop& poster, Prompts& prompts, LogSink& log, std::vector<std::string> portNames,
             std::filesystem::path startDirectory, int version, std::vector<std::string> givenPorts)
    : poster_(poster),
      prompts_(prompts),
      log_(log),
      portNames_(std::move(portNames)),
      givenPorts_(std::move(givenPorts)),
      startDirectory_(std::move(startDirectory)) {
  settings_.version = version;
}

void Setup::OnInitDialog() {
  createControls();
  wireHandlers();
  LoadSettings();
}

void Setup::createControls() {
  auto& c = controls_;
  for (int id : {kMonitorPort, kMeterPort}) {
    auto& list = c.add<ComboBox>(id);
    for (const auto& name : portNames_) list.addItem(name);
  }
  auto& model = c.add<ComboBox>(kMeterModel);
  for (auto name : kMeterTypeNames) model.addItem(std::string(name));
  fill(c.add<ComboBox>(kBaudRate), kBaudRates);
  fill(c.add<ComboBox>(kDataBits), kDataBitChoices);
  fill(c.add<ComboBox>(kParity), kParities);
  fill(c.add<ComboBox>(kStopBits), kStopBitChoices);
  c.add<ComboBox>(kCalFile);
  c.add<ComboBox>(kJetiDevice);
  c.add<Button>(kSearch, Button::Kind::Push, "Search");
  fill(c.add<ComboBox>(kPattern), kPatterns);
  for (const auto& [spinId, boxId] : kColorSpins) {
    c.add<Edit>(boxId, "255");
    auto& spin = c.add<Spin>(spinId);
    spin.setRange(0, 255);
    spin.setPosition(255);
    spin.setBuddy(boxId);
  }
  c.add<Button>(kDrawPattern, Button::Kind::Push, "Draw Pattern");
  c.add<Button>(kExitPattern, Button::Kind::Push, "Exit Pattern");
  c.add<Edit>(kAgingTime, "60");
  c.add<Edit>(kMeasurePeriod, "1");
  c.add<Button>(kAgingStart, Button::Kind::Push, "Start");
  c.add<Button>(kAgingSave, Button::Kind::Push, "Save to file");
  c.add<Button>(kStartCalibrationAfterAging, Button::Kind::CheckBox,
                "Start calibration after aging");
  for (int id : {kDeviationX, kDeviationY, kDeviationLv}) c.add<Edit>(id, "0");
  c.add<Edit>(kRecordsServer);
  c.add<Button>(kReadEeprom, Button::Kind::Push, "Read from Eeprom");
  c.add<Button>(kWriteEeprom, Button::Kind::Push, "Write to Eeprom");
  c.add<ProgressBar>(kCopyProgress).setRange(0, 100);
  c.add<Button>(kAudioAlarm, Button::Kind::CheckBox, "Audio Alarm");
  c.add<Button>(kGammaColorDisable, Button::Kind::PushLikeCheckBox,
                "Gamma&&Color Function Disable");
  struct Timing {
    int box, spin, lower, upper;
    const char* text;
  };
  for (const auto& t : {Timing{kMeasurementWait, kMeasurementWaitSpin, 100, 3000, "350"},
                        Timing{kMeasurementDelay, kMeasurementDelaySpin, 100, 3000, "1000"},
                        Timing{kWhitePriority, kWhitePrioritySpin, 10, 30, "15"}}) {
    c.add<Edit>(t.box, t.text);
    auto& spin = c.add<Spin>(t.spin);
    spin.setRange(t.lower, t.upper);
    spin.setPosition(*ScanInt(t.text));
    spin.setBuddy(t.box);
  }
  auto& step = c.add<ComboBox>(kColorSpaceStep);
  fill(step, kColorSpaceSteps);
  step.setSelection(0);
  c.add<Button>(kMeasureAfterCalibration, Button::Kind::CheckBox, "Measurement after calibration:");
  c.add<Button>(kRegammaAfterCalibration, Button::Kind::CheckBox, "Regamma after calibration:");
  c.add<ComboBox>(kCorrection);
  RefreshCorrectionList();

  for (const auto& [spinId, boxId] : kColorSpins) {
    c.control(spinId).setEnabled(false);
    c.control(boxId).setEnabled(false);
  }
  for (int id : kOperationalControls) c.control(id).setEnabled(false);
  for (int id : {kJetiDevice, kSearch, kCalFile}) c.control(id).setEnabled(false);
}

void Setup::wireHandlers() {
  auto& c = controls_;
  auto post = [this](int group, int value) {
    return [this, group, value] { poster_.postCommand(group, value); };
  };
  auto save = [this] { SaveSettings(); };

  c.get<ComboBox>(kMonitorPort).onSelect = save;
  c.get<ComboBox>(kMeterModel).onSelect = [this] { ApplyMeterModel(); };
  for (int id : {kAudioAlarm, kStartCalibrationAfterAging, kMeasureAfterCalibration,
                 kRegammaAfterCalibration})
    c.get<Button>(id).onClick = save;
  c.get<ComboBox>(kPattern).onSelect = [this] {
    EnableFullColorControls(patternIndex() == kFullColorPattern);
    SaveSettings();
  };
  c.get<ComboBox>(kColorSpaceStep).onSelect = [this] {
    poster_.postCommand(kPatternGroup, kColorSpaceStepCommand);
    SaveSettings();
  };
  c.get<ComboBox>(kCalFile).onSelect = [this] { calFileChosen(); };
  c.get<ComboBox>(kCorrection).onSelect = post(kPatternGroup, kCorrectionCommand);

  c.get<Button>(kDrawPattern).onClick = [this] {
    normaliseColorBoxesIfFullColor();
    postPattern();
  };
  c.get<Button>(kExitPattern).onClick = post(kPatternGroup, kExitPatternCommand);
  for (const auto& [spinId, boxId] : kColorSpins) {
    c.get<Spin>(spinId).onSpin = [this, spinId, boxId](int position, int delta) {
      stepColorSpin(spinId, boxId, position, delta);
    };
    c.get<Edit>(boxId).onEnter = [this, spinId, boxId] { normaliseColorBox(spinId, boxId); };
  }
  struct Timing {
    int spin, box;
    int* twin;
  };
  for (const auto& t : {Timing{kMeasurementWaitSpin, kMeasurementWait, &measurementWaitMs},
                        Timing{kMeasurementDelaySpin, kMeasurementDelay, &measurementDelayMs},
                        Timing{kWhitePrioritySpin, kWhitePriority, &whitePriorityLevel}}) {
    c.get<Spin>(t.spin).onSpin = [this, t](int position, int delta) {
      stepTimingSpin(t.spin, t.box, *t.twin, position, delta);
    };
    c.get<Edit>(t.box).onEnter = [this, t] { enterTimingBox(t.spin, t.box, *t.twin); };
  }
  c.get<Button>(kGammaColorDisable).onClick = [this] {
    poster_.postCommand(kPatternGroup, controls_.get<Button>(kGammaColorDisable).isChecked()
                                           ? kGammaColorDisableCommand
                                           : kGammaColorEnableCommand);
  };
  c.get<Button>(kReadEeprom).onClick = post(kCopyGroup, kReadEepromCommand);
  c.get<Button>(kWriteEeprom).onClick = post(kCopyGroup, kWriteEepromCommand);
  c.get<Button>(kSearch).onClick = post(kJetiGroup, kSearchCommand);
  c.get<Button>(kAgingStart).onClick = [this] { startAging(); };
  c.get<Button>(kAgingSave).onClick = post(kAgingGroup, kAgingSaveCommand);
}

MeterType Setup::meterType() const {
  const int index = controls_.get<ComboBox>(kMeterModel).selection();
  return index < 0 ? MeterType::Ca210 : static_cast<MeterType>(index);
}

int Setup::patternIndex() const {
  return controls_.get<ComboBox>(kPattern).selection();
}

int Setup::fullColor(int channel) const {
  return controls_.get<Spin>(kColorSpins[channel].spin).position();
}

void Setup::ApplyMeterModel() {
  auto& c = controls_;
  auto& calFile = c.get<ComboBox>(kCalFile);
  calFile.clear();
  const MeterType type = meterType();
  const bool ca = IsCaSeries(type);
  c.control(kMeterPort).setEnabled(ca || type == MeterType::K10);
  for (int id : {kBaudRate, kDataBits, kParity, kStopBits}) c.control(id).setEnabled(ca);
  for (int id : {kJetiDevice, kSearch}) c.control(id).setEnabled(type == MeterType::Jeti);
  calFile.setEnabled(type == MeterType::K10 || type == MeterType::Spyder4);
  if (ca) {
    selectText(c.get<ComboBox>(kDataBits), "7");
    selectText(c.get<ComboBox>(kParity), "Even");
    selectText(c.get<ComboBox>(kStopBits), "2");
    selectText(c.get<ComboBox>(kBaudRate), type == MeterType::Ca410 ? "38400" : "9600");
  }
  if (type == MeterType::Spyder4) {
    fill(calFile, kSpyderPanelTypes);
    calFile.setSelection(0);
  }
  // A chosen correction is weighed again against the meter now chosen.
  if (chosenCorrectionFile()) poster_.postCommand(kPatternGroup, kCorrectionCommand);
  SaveSettings();
}

void Setup::LockConnectionControls(bool locked) {
  auto& c = controls_;
  c.control(kMeterModel).setEnabled(!locked);
  for (int id : kOperationalControls) c.control(id).setEnabled(locked);
  c.control(kMonitorPort).setEnabled(!locked);
  const MeterType type = meterType();
  const bool ca = IsCaSeries(type);
  c.control(kMeterPort).setEnabled((ca || type == MeterType::K10) && !locked);
  for (int id : {kBaudRate, kDataBits, kParity, kStopBits}) c.control(id).setEnabled(ca && !locked);
  for (int id : {kJetiDevice, kSearch})
    c.control(id).setEnabled(type == MeterType::Jeti && !locked);
  // A connected K-10 can change matrix; a Spyder4's panel type is fixed once connected.
  c.control(kCalFile).setEnabled(type == MeterType::K10 || (type == MeterType::Spyder4 && !locked));
  // Connected or not, a correction may be chosen while no procedure runs.
  c.control(kCorrection).setEnabled(true);
}

void Setup::EnableSetupControls(bool enable) {
  auto& c = controls_;
  c.control(kPattern).setEnabled(enable);
  // The colour spins only with "Full Color": a spin step redraws the chosen pattern.
  const bool fullColor = enable && patternIndex() == kFullColorPattern;
  for (const auto& colorSpin : kColorSpins) c.control(colorSpin.spin).setEnabled(fullColor);
  for (int id : kOperationalControls) c.control(id).setEnabled(enable);
  // A run's readings all go through the one correction it started with.
  c.control(kCorrection).setEnabled(enable);
}

void Setup::EnableFullColorControls(bool enable) {
  for (const auto& [spinId, boxId] : kColorSpins) {
    controls_.control(spinId).setEnabled(enable);
    controls_.control(boxId).setEnabled(enable);
  }
}

SensorDeviation Setup::ReadSensorDeviation() const {
  return tintra::ReadSensorDeviation(controls_.get<Edit>(kDeviationX).text(),
                                     controls_.get<Edit>(kDeviationY).text(),
                                     controls_.get<Edit>(kDeviationLv).text());
}

void Setup::RefreshCorrectionList() {
  auto& list = controls_.get<ComboBox>(kCorrection);
  const std::string chosen = list.selection() > 0 ? list.selectedText() : std::string();
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(startDirectory_, error), end; !error && it != end;
       it.increment(error)) {
    const auto& path = it->path();
    std::error_code notAFile;
    if (equalNoCase(path.extension().string(), kCorrectionExtension) &&
        it->is_regular_file(notAFile))
      names.push_back(path.filename().string());
  }
  std::sort(names.begin(), names.end());
  list.clear();
  list.addItem(kNoCorrection);
  for (auto& name : names) list.addItem(std::move(name));
  ShowCorrection(chosen.empty() ? std::nullopt : std::optional(chosen));
}

std::optional<std::filesystem::path> Setup::chosenCorrectionFile() const {
  const auto& list = controls_.get<ComboBox>(kCorrection);
  if (list.selection() <= 0) return std::nullopt;
  return startDirectory_ / list.selectedText();
}

void Setup::ShowCorrection(const std::optional<std::string>& name) {
  auto& list = controls_.get<ComboBox>(kCorrection);
  const auto& items = list.items();
  const auto found = name ? std::find(items.begin() + 1, items.end(), *name) : items.end();
  list.setSelection(found == items.end() ? 0 : static_cast<int>(found - items.begin()));
}

void Setup::settingsFromControls() {
  const auto& c = controls_;
  auto list = [&c](int id) { return c.get<ComboBox>(id).selectedText(); };
  auto box = [&c](int id) { return c.get<Edit>(id).text(); };
  auto tick = [&c](int id) { return c.get<Button>(id).isChecked() ? 1 : 0; };
  Settings& s = settings_;
  s.monitorPort = list(kMonitorPort);
  s.reserved.clear();
  s.meterModel = list(kMeterModel);
  s.meterPort = list(kMeterPort);
  s.baudRate = list(kBaudRate);
  s.dataBits = list(kDataBits);
  s.parity = list(kParity);
  s.stopBits = list(kStopBits);
  s.internalPattern = list(kPattern);
  s.agingMeasurePeriod = box(kMeasurePeriod);
  s.agingTime = box(kAgingTime);
  s.sensorDeviationX = box(kDeviationX);
  s.sensorDeviationY = box(kDeviationY);
  s.sensorDeviationLv = box(kDeviationLv);
  s.startCalibrationAfterAging = tick(kStartCalibrationAfterAging);
  s.audioAlarm = tick(kAudioAlarm);
  s.measurementWait = box(kMeasurementWait);
  s.measurementDelay = box(kMeasurementDelay);
  s.whitePriorityLevel = box(kWhitePriority);
  s.measureAfterCalibration = tick(kMeasureAfterCalibration);
  s.regammaAfterCalibration = tick(kRegammaAfterCalibration);
}

void Setup::controlsFromSettings() {
  auto& c = controls_;
  const Settings& s = settings_;
  auto list = [&c](int id, const std::string& text) { selectText(c.get<ComboBox>(id), text); };
  auto box = [&c](int id, const std::string& text) { c.get<Edit>(id).setText(text); };
  auto tick = [&c](int id, int on) { c.get<Button>(id).setChecked(on != 0); };
  list(kMonitorPort, s.monitorPort);
  list(kMeterModel, s.meterModel);
  list(kMeterPort, s.meterPort);
  list(kBaudRate, s.baudRate);
  list(kDataBits, s.dataBits);
  list(kParity, s.parity);
  list(kStopBits, s.stopBits);
  list(kPattern, s.internalPattern);
  box(kMeasurePeriod, s.agingMeasurePeriod);
  box(kAgingTime, s.agingTime);
  box(kDeviationX, s.sensorDeviationX);
  box(kDeviationY, s.sensorDeviationY);
  box(kDeviationLv, s.sensorDeviationLv);
  tick(kStartCalibrationAfterAging, s.startCalibrationAfterAging);
  tick(kAudioAlarm, s.audioAlarm);
  box(kMeasurementWait, s.measurementWait);
  box(kMeasurementDelay, s.measurementDelay);
  box(kWhitePriority, s.whitePriorityLevel);
  tick(kMeasureAfterCalibration, s.measureAfterCalibration);
  tick(kRegammaAfterCalibration, s.regammaAfterCalibration);
}

void Setup::SaveSettings() {
  settingsFromControls();
  // Whatever happens, the controls keep the settings for this run.
  const bool saved = WriteConfigFile(startDirectory_, FormatConfig(settings_));
  if (!saved && !saveFailing_) log_.LogLine(kLogSystem, kConfigNotSavedText);
  saveFailing_ = !saved;
}

void Setup::applyDefaults() {
  auto& c = controls_;
  c.get<ComboBox>(kMeterModel).setSelection(static_cast<int>(MeterType::Ca210));
  c.get<ComboBox>(kMonitorPort).setSelection(1);  // none with fewer ports
  c.get<ComboBox>(kMeterPort).setSelection(2);
  // Ports the operator named come first: the monitor's, then the meter's.
  const int portLists[] = {kMonitorPort, kMeterPort};
  for (std::size_t i = 0; i < std::min(givenPorts_.size(), std::size(portLists)); ++i) {
    selectText(c.get<ComboBox>(portLists[i]), givenPorts_[i]);
  }
  selectText(c.get<ComboBox>(kDataBits), "7");
  selectText(c.get<ComboBox>(kParity), "Even");
  selectText(c.get<ComboBox>(kStopBits), "2");
  selectText(c.get<ComboBox>(kBaudRate), "9600");
  selectText(c.get<ComboBox>(kPattern), "100% Color Bars");
  SaveSettings();
}

void Setup::LoadSettings() {
  const FileRead file = ReadConfigFile(startDirectory_);
  if (file.error == FileReadError::NotARegularFile) {
    log_.LogLine(kLogSystem, kConfigNotAFileText);
    saveFailing_ = true;  // said in that line already
  } else if (file.error == FileReadError::TooLarge) {
    log_.LogLine(kLogSystem, kConfigTooLargeText);
  } else if (file.error == FileReadError::Unreadable) {
    log_.LogLine(kLogSystem, kConfigUnreadableText);
  }
  const auto stored = file.error ? std::nullopt : ParseConfig(file.bytes, settings_.version);
  if (stored) {
    settings_ = *stored;
    controlsFromSettings();
    ApplyMeterModel();
  } else {
    applyDefaults();
  }
  setTwinsFromBoxes();
  EnableFullColorControls(patternIndex() == kFullColorPattern);
  SaveSettings();
}

// A stored value outside the spins' range (a wait of 2147483647 ms would never measure) is
// brought into it, as Enter in the box would.
void Setup::setTwinsFromBoxes() {
  normaliseTimingBox(kMeasurementWaitSpin, kMeasurementWait, measurementWaitMs);
  normaliseTimingBox(kMeasurementDelaySpin, kMeasurementDelay, measurementDelayMs);
  normaliseTimingBox(kWhitePrioritySpin, kWhitePriority, whitePriorityLevel);
}

void Setup::normaliseColorBox(int spinId, int boxId) {
  auto& spin = controls_.get<Spin>(spinId);
  auto& box = controls_.get<Edit>(boxId);
  const int value = std::clamp(ScanInt(box.text()).value_or(spin.position()), 0, 255);
  box.setText(std::to_string(value));
  spin.setPosition(value);
}

void Setup::normaliseColorBoxesIfFullColor() {
  if (patternIndex() != kFullColorPattern) return;
  for (const auto& [spinId, boxId] : kColorSpins) normaliseColorBox(spinId, boxId);
}

void Setup::postPattern() {
  if (patternIndex() >= 0) poster_.postCommand(kPatternGroup, patternIndex());
}

void Setup::stepColorSpin(int spinId, int boxId, int position, int delta) {
  int value = position + delta;
  if (value < 0) value = 255;
  if (value > 255) value = 0;
  controls_.get<Spin>(spinId).setPosition(value);
  controls_.get<Edit>(boxId).setText(std::to_string(value));
  normaliseColorBoxesIfFullColor();
  postPattern();
}

void Setup::stepTimingSpin(int spinId, int boxId, int& twin, int position, int delta) {
  auto& spin = controls_.get<Spin>(spinId);
  int value = position + delta;
  if (value > spin.upper()) value = spin.lower();
  if (value < spin.lower()) value = spin.upper();
  spin.setPosition(value);
  controls_.get<Edit>(boxId).setText(std::to_string(value));
  twin = value;
  SaveSettings();
}

void Setup::enterTimingBox(int spinId, int boxId, int& twin) {
  normaliseTimingBox(spinId, boxId, twin);
  SaveSettings();
}

void Setup::normaliseTimingBox(int spinId, int boxId, int& twin) {
  auto& spin = controls_.get<Spin>(spinId);
  if (auto value = ScanInt(controls_.get<Edit>(boxId).text())) twin = *value;
  twin = std::clamp(twin, spin.lower(), spin.upper());
  controls_.get<Edit>(boxId).setText(std::to_string(twin));
  spin.setPosition(twin);
}

void Setup::calFileChosen() {
  if (meterType() != MeterType::K10) return;
  if (controls_.get<ComboBox>(kCalFile).selection() >= kK10FirstInvalidMatrix) {
    prompts_.showMessage({kK10MatrixRangeMessage, "", MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  poster_.postCommand(kPatternGroup, kK10MatrixCommand);
}

void Setup::startAging() {
  // An empty or non-numeric box counts as 0 minutes, which the aging start refuses for the period.
  agingTimeMinutes = ScanInt(controls_.get<Edit>(kAgingTime).text()).value_or(0);
  agingPeriodMinutes = ScanInt(controls_.get<Edit>(kMeasurePeriod).text()).value_or(0);
  SaveSettings();
  poster_.postCommand(kAgingGroup, kAgingStartCommand);
}

}  // namespace tintra
