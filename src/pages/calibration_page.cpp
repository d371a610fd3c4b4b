#include "pages/calibration_page.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "pages/calibration_ids.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

using namespace calib;

struct GainControls {
  int box;
  int spin;
};
constexpr GainControls kGains[] = {{kRed, kRedSpin}, {kGreen, kGreenSpin}, {kBlue, kBlueSpin}};

// Enabled and disabled together by the connection and by running procedures.
constexpr int kOperationControls[] = {
    kManualSave, kManualLoad,    kGamma,     kColorSpace,  kGammaStep,     kGamma22,
    kGamma235,   kSourceDigital, kSourceRgb, kSourceYpbpr, kBacklightSpin, kBacklight,
};

std::uint8_t maskOf(const ControlSet& controls, const std::array<int, 6>& boxes) {
  std::uint8_t mask = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (controls.get<Button>(boxes[k]).isChecked()) mask |= static_cast<std::uint8_t>(1u << k);
  }
  return mask;
}

std::string formatted(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void Ccalib::OnInitDialog() {
  createControls();
  wireHandlers();
  EnableOnConnect(false);
  for (std::size_t k = 0; k < kColorTemperatureBoxes.size(); ++k) {
    const bool on = (kDefaultStandardMask >> k) & 1u;
    controls_.get<Button>(kColorTemperatureBoxes[k]).setChecked(on);
    controls_.get<Button>(kColorSpaceBoxes[k]).setChecked(on);
  }
  setColorSpaceBoxesEnabled(false);
  controls_.get<Button>(kColorTemperature).setChecked(true);
  readColorTemperatureMask();
  for (int id : {kColorSpaceList, kColorSpaceClear, kColorSpaceChoice, kLevel, kLevelChoice})
    controls_.control(id).setEnabled(false);
}

void Ccalib::createControls() {
  auto& c = controls_;
  c.add<Button>(kLuminance120, Button::Kind::PushLikeRadio, "120").setChecked(true);
  c.add<Button>(kLuminance400, Button::Kind::PushLikeRadio, "400");
  c.groupRadios({kLuminance120, kLuminance400});
  c.add<Button>(kGamma, Button::Kind::CheckBox, "Gamma");
  c.add<Button>(kGamma22, Button::Kind::Radio, "G 2.2").setChecked(true);
  c.add<Button>(kGamma235, Button::Kind::Radio, "G 2.35");
  c.groupRadios({kGamma22, kGamma235});
  auto& step = c.add<ComboBox>(kGammaStep);
  for (const char* entry : kGammaSteps) step.addItem(entry);
  step.setSelection(1);
  c.add<Edit>(kMeasuredGamma).setReadOnly(true);
  c.add<Edit>(kMeasuredTemperature).setReadOnly(true);
  c.add<Button>(kSourceDigital, Button::Kind::Radio, "Digital").setChecked(true);
  c.add<Button>(kSourceRgb, Button::Kind::Radio, "RGB");
  c.add<Button>(kSourceYpbpr, Button::Kind::Radio, "YPbPr");
  c.groupRadios({kSourceDigital, kSourceRgb, kSourceYpbpr});
  c.add<Edit>(kBacklight);
  auto& backlight = c.add<Spin>(kBacklightSpin);
  backlight.setRange(0, 100);
  backlight.setBuddy(kBacklight);
  c.add<Button>(kColorSpace, Button::Kind::CheckBox, "Color Space");
  for (std::size_t k = 0; k < kColorSpaceBoxes.size(); ++k)
    c.add<Button>(kColorSpaceBoxes[k], Button::Kind::CheckBox, kStandardBoxCaptions[k]);
  c.add<ListView>(kColorSpaceList);
  c.add<Button>(kColorSpaceClear, Button::Kind::Push, "Clear");
  c.add<Button>(kQuickLut, Button::Kind::CheckBox, kQuickLutCaption);
  auto& hdr = c.add<ComboBox>(kHdrTable);
  for (const char* entry : kHdrTableChoices) hdr.addItem(entry);
  hdr.setSelection(0);
  auto& mastering = c.add<ComboBox>(kHdrMastering);
  for (const char* entry : kHdrMasteringChoices) mastering.addItem(entry);
  mastering.setSelection(0);
  auto& peak = c.add<ComboBox>(kHdrPeak);
  for (const char* entry : kHdrPeakChoices) peak.addItem(entry);
  peak.setSelection(kDefaultHdrPeak);
  auto& choice = c.add<ComboBox>(kColorSpaceChoice);
  choice.addItem(kNativeChoice);
  choice.setSelection(0);
  choice.setVisible(false);
  c.add<ComboBox>(kLevelChoice).setVisible(false);
  c.add<Button>(kLevel, Button::Kind::CheckBox, "Level").setVisible(false);
  c.add<Button>(kColorTemperature, Button::Kind::CheckBox, "Color Temperature");
  for (std::size_t k = 0; k < kColorTemperatureBoxes.size(); ++k)
    c.add<Button>(kColorTemperatureBoxes[k], Button::Kind::CheckBox, kStandardBoxCaptions[k]);
  c.add<ListView>(kWhiteList);
  for (const auto& [boxId, spinId] : kGains) {
    c.add<Edit>(boxId).setEnabled(false);
    auto& spin = c.add<Spin>(spinId);
    spin.setRange(0, 255);
    spin.setPosition(128);
    spin.setBuddy(boxId);
    spin.setEnabled(false);
  }
  c.add<Button>(kManualSave, Button::Kind::Push, "Save");
  c.add<Button>(kManualLoad, Button::Kind::Push, "Load");
  c.add<Button>(kManualClear, Button::Kind::Push, "Clear");
  c.add<Button>(kSaveTarget, Button::Kind::Push, "Save Target");
  c.add<Button>(kLoadTarget, Button::Kind::Push, "Load Target");
  c.add<Button>(kLoadData, Button::Kind::Push, "Load");
  c.add<Button>(kSaveData, Button::Kind::Push, "Save");
  c.add<Button>(kCopyData, Button::Kind::Push, "Copy");
  c.add<Button>(kCalibrate, Button::Kind::Push, "Calibrate");
  c.add<ProgressBar>(kProgress).setRange(0, 100);
  auto& progressText = c.add<Edit>(kProgressText, kReadyText);
  progressText.setReadOnly(true);
}

void Ccalib::wireHandlers() {
  auto& c = controls_;
  auto luminance = [this](int value) {
    return [this, value] {
      targetLuminance = value;
      post(kCalibrationGroup, kLuminanceCommand);
    };
  };
  c.get<Button>(kLuminance120).onClick = luminance(120);
  c.get<Button>(kLuminance400).onClick = luminance(400);
  c.get<Button>(kGamma).onClick = [this] {
    gammaSelected = controls_.get<Button>(kGamma).isChecked();
  };
  c.get<Button>(kGamma22).onClick = [this] { targetGamma = 2.2; };
  c.get<Button>(kGamma235).onClick = [this] { targetGamma = 2.35; };
  const int sources[] = {kSourceDigital, kSourceRgb, kSourceYpbpr};
  for (int mode = 0; mode < 3; ++mode) {
    c.get<Button>(sources[mode]).onClick = [this, mode] {
      sourceMode = mode;
      post(kCalibrationGroup, kInputSourceCommand);
    };
  }
  c.get<Button>(kColorSpace).onClick = [this] { RefreshColorSpaceOptions(); };
  for (int id : kColorSpaceBoxes) c.get<Button>(id).onClick = [this] { colorSpaceBoxChanged(); };
  c.get<Button>(kColorTemperature).onClick = [this] {
    colorTemperatureSelected = controls_.get<Button>(kColorTemperature).isChecked();
    readColorTemperatureMask();
  };
  for (int id : kColorTemperatureBoxes)
    c.get<Button>(id).onClick = [this] { readColorTemperatureMask(); };
  auto& white = c.get<ListView>(kWhiteList);
  white.onRowToggled = [this](int row) { whiteRowToggled(row); };
  white.onRowClicked = [this](int row) { whiteRowSelected(row); };
  for (int channel = 0; channel < 3; ++channel) {
    c.get<Spin>(kGains[channel].spin).onSpin = [this, channel](int position, int delta) {
      stepGainSpin(channel, position, delta);
    };
    c.get<Edit>(kGains[channel].box).onEnter = [this, channel] { enterGainBox(channel); };
  }
  c.get<Spin>(kBacklightSpin).onSpin = [this](int position, int delta) {
    stepBacklightSpin(position, delta);
  };
  c.get<Edit>(kBacklight).onEnter = [this] { enterBacklightBox(); };
  c.get<Button>(kManualSave).onClick = [this] {
    post(kSaveGainsGroup, static_cast<int>(tickedRows));
  };
  c.get<Button>(kManualLoad).onClick = [this] { post(kCalibrationGroup, kReadGainsCommand); };
  c.get<Button>(kManualClear).onClick = [this] { ClearWhiteResults(); };
  c.get<Button>(kColorSpaceClear).onClick = [this] {
    if (resetColorSpaceResults) resetColorSpaceResults();
    post(kCalibrationGroup, kColorSpaceClearCommand);
  };
  c.get<Button>(kQuickLut).onClick = [this] {
    quickLut = controls_.get<Button>(kQuickLut).isChecked();
  };
  c.get<Button>(kCalibrate).onClick = [this] { calibrateClicked(); };
  c.get<Button>(kSaveTarget).onClick = [this] { SaveTargets(); };
  c.get<Button>(kLoadTarget).onClick = [this] { LoadTargets(); };
  c.get<Button>(kLoadData).onClick = [this] { LoadCalibrationData(); };
  c.get<Button>(kSaveData).onClick = [this] { SaveCalibrationData(); };
  c.get<Button>(kCopyData).onClick = [this] { CopyCalibrationData(); };
}

int Ccalib::manualGain(int channel) const {
  return controls_.get<Spin>(kGains[channel].spin).position();
}

int Ccalib::backlightBoxValue() const {
  return ScanInt(controls_.get<Edit>(kBacklight).text()).value_or(0);
}

int Ccalib::gammaStepCount() const {
  return ScanInt(controls_.get<ComboBox>(kGammaStep).selectedText()).value_or(32);
}

std::optional<HdrIntent> Ccalib::hdrTable() const {
  const int transfer = controls_.get<ComboBox>(kHdrTable).selection();
  if (!quickLut || transfer <= 0) return std::nullopt;
  return hdrIntent(transfer == 1 ? HdrTransfer::Pq : HdrTransfer::Hlg);
}

HdrIntent Ccalib::hdrIntent(HdrTransfer transfer) const {
  HdrIntent intent;
  intent.transfer = transfer;
  intent.mastering = controls_.get<ComboBox>(kHdrMastering).selection() == 1
                         ? MasteringGamut::Bt2020
                         : MasteringGamut::P3D65;
  intent.contentPeak = ScanInt(controls_.get<ComboBox>(kHdrPeak).selectedText()).value_or(1000);
  return intent;
}

void Ccalib::setProgressText(const std::string& text) {
  controls_.get<Edit>(kProgressText).setText(text);
}

void Ccalib::EnableOnConnect(bool enable) {
  auto& c = controls_;
  auto& calibrate = c.get<Button>(kCalibrate);
  calibrate.setCaption("Calibrate");
  calibrate.setEnabled(enable);
  for (int id : kOperationControls) c.control(id).setEnabled(enable);
  c.control(kCopyData).setEnabled(enable);
  for (const auto& [boxId, spinId] : kGains) {
    c.control(boxId).setEnabled(false);
    c.control(spinId).setEnabled(false);
  }
  const bool colorSpaceOn = c.get<Button>(kColorSpace).isChecked();
  setColorSpaceBoxesEnabled(colorSpaceOn && enable);
  c.control(kLevel).setEnabled(colorSpaceOn && enable);
  c.control(kLevelChoice).setEnabled(colorSpaceOn && enable && c.get<Button>(kLevel).isChecked());
}

void Ccalib::EnableForOperation(bool enable, bool keepButton) {
  auto& c = controls_;
  auto& calibrate = c.get<Button>(kCalibrate);
  if (keepButton) {
    calibrate.setEnabled(true);
    calibrate.setCaption(enable ? "Calibrate" : "Stop");
  } else {
    calibrate.setEnabled(enable);
  }
  for (int id : kOperationControls) c.control(id).setEnabled(enable);
  // A copy started meanwhile would stop the measurement cycle the running procedure needs.
  c.control(kCopyData).setEnabled(enable);
  c.control(kColorSpaceChoice).setEnabled(enable);
  for (const auto& [boxId, spinId] : kGains) {
    c.control(boxId).setEnabled(false);
    c.control(spinId).setEnabled(false);
  }
  const bool colorSpaceOn = c.get<Button>(kColorSpace).isChecked();
  setColorSpaceBoxesEnabled(colorSpaceOn && enable);
  if (colorSpaceOn) {
    c.control(kLevel).setEnabled(enable);
    c.control(kLevelChoice).setEnabled(enable && c.get<Button>(kLevel).isChecked());
  }
}

// The six standards' boxes and the quick LUT's, which is a way of calibrating them, with its
// choice of an HDR table.
void Ccalib::setColorSpaceBoxesEnabled(bool enable) {
  for (int id : kColorSpaceBoxes) controls_.control(id).setEnabled(enable);
  for (int id : {kQuickLut, kHdrTable, kHdrMastering, kHdrPeak})
    controls_.control(id).setEnabled(enable);
}

void Ccalib::ClearWhiteResults() {
  auto& list = controls_.get<ListView>(kWhiteList);
  for (int row = 0; row < kWhiteRowCount; ++row) {
    for (int column = kWhiteFirstResultColumn; column <= kWhiteLastResultColumn; ++column)
      list.setItemText(row, column, " ");
  }
}

void Ccalib::readColorSpaceMask() {
  colorSpaceMask = maskOf(controls_, kColorSpaceBoxes);
  colorSpaceCount = std::popcount(colorSpaceMask);
}

void Ccalib::readColorTemperatureMask() {
  colorTemperatureMask = maskOf(controls_, kColorTemperatureBoxes);
  colorTemperatureCount = std::popcount(colorTemperatureMask);
}

// The colour-space choice offers the ticked standards' names, or "Native" alone when none is
// ticked (the calibration then has no target colour space).
void Ccalib::showColorSpaceChoices() {
  auto& choice = controls_.get<ComboBox>(kColorSpaceChoice);
  choice.clear();
  nativeOnly = colorSpaceMask == 0;
  controls_.control(kColorSpaceList).setEnabled(!nativeOnly);
  if (nativeOnly) {
    choice.addItem(kNativeChoice);
  } else {
    for (const char* name : kStandardChoiceNames) choice.addItem(name);
  }
}

void Ccalib::colorSpaceBoxChanged() {
  readColorSpaceMask();
  showColorSpaceChoices();
  controls_.get<ComboBox>(kColorSpaceChoice).setSelection(0);
}

void Ccalib::RefreshColorSpaceOptions() {
  auto& c = controls_;
  auto& choice = c.get<ComboBox>(kColorSpaceChoice);
  auto& levels = c.get<ComboBox>(kLevelChoice);
  colorSpaceSelected = c.get<Button>(kColorSpace).isChecked();
  choice.clear();
  levels.clear();
  if (!colorSpaceSelected) {
    choice.addItem(kNativeChoice);
    for (int id : {kColorSpaceChoice, kLevel, kLevelChoice, kColorSpaceList, kColorSpaceClear})
      c.control(id).setEnabled(false);
    setColorSpaceBoxesEnabled(false);
  } else {
    for (const char* name : kStandardChoiceNames) choice.addItem(name);
    std::vector<const char*> steps;
    switch (colorSpaceStep) {
      case 2:
        steps = {"255", "187"};
        break;
      case 3:
        steps = {"255", "204", "153"};
        break;
      case 4:
        steps = {"255", "221", "187", "153"};
        break;
      default:
        steps = {"255", "238", "221", "204", "187", "170", "153", "136"};
        break;
    }
    for (const char* level : steps) levels.addItem(level);
    levels.setSelection(0);
    c.control(kColorSpaceChoice).setEnabled(true);
    c.control(kLevel).setEnabled(true);
    c.control(kLevelChoice).setEnabled(c.get<Button>(kLevel).isChecked());
    for (int id : {kColorSpaceList, kColorSpaceClear}) c.control(id).setEnabled(true);
    setColorSpaceBoxesEnabled(true);
  }
  choice.setSelection(0);
}

void Ccalib::whiteRowToggled(int row) {
  const bool ticked = controls_.get<ListView>(kWhiteList).isRowChecked(row);
  if (row < 0 || row >= kMaxTickedRows) return;
  const std::uint32_t bit = 1u << row;
  tickedRows = ticked ? tickedRows | bit : tickedRows & ~bit;
  post(kWhiteRowGroup, ticked ? row | kWhiteRowTicked : row);
}

// The gains of the selected row come into the Manual boxes and spins. A cell without a number
// (a row not yet calibrated, or cleared) leaves its spin where it was, and its box shows the
// spin's value, which is what a gain step sends for that channel.
void Ccalib::whiteRowSelected(int row) {
  selectedRow = static_cast<std::uint8_t>(row);
  const auto& list = controls_.get<ListView>(kWhiteList);
  for (int channel = 0; channel < 3; ++channel) {
    const std::string cell = list.itemText(row, kWhiteRedColumn + channel);
    auto& spin = controls_.get<Spin>(kGains[channel].spin);
    const auto value = ScanInt(cell);
    if (value) spin.setPosition(*value);
    controls_.get<Edit>(kGains[channel].box)
        .setText(value ? cell : std::to_string(spin.position()));
    spin.setEnabled(true);
    controls_.control(kGains[channel].box).setEnabled(true);
  }
}

void Ccalib::stepGainSpin(int channel, int position, int delta) {
  int value = position + delta;
  if (value < 0) value = 255;
  if (value > 255) value = 0;
  controls_.get<Spin>(kGains[channel].spin).setPosition(value);
  controls_.get<Edit>(kGains[channel].box).setText(std::to_string(value));
  controls_.get<ListView>(kWhiteList)
      .setItemText(selectedRow, kWhiteRedColumn + channel, formatted("%3d", value));
  post(kCalibrationGroup, kManualGainsCommand);
}

void Ccalib::enterGainBox(int channel) {
  auto& box = controls_.get<Edit>(kGains[channel].box);
  auto& spin = controls_.get<Spin>(kGains[channel].spin);
  const int value = std::clamp(ScanInt(box.text()).value_or(spin.position()), 0, 255);
  box.setText(std::to_string(value));
  spin.setPosition(value);
  post(kCalibrationGroup, kManualGainsCommand);
}

void Ccalib::stepBacklightSpin(int position, int delta) {
  auto& spin = controls_.get<Spin>(kBacklightSpin);
  spin.setPosition(position + delta);
  controls_.get<Edit>(kBacklight).setText(std::to_string(spin.position()));
  post(kCalibrationGroup, kBacklightCommand);
}

void Ccalib::enterBacklightBox() {
  auto& box = controls_.get<Edit>(kBacklight);
  auto& spin = controls_.get<Spin>(kBacklightSpin);
  const int value = std::clamp(ScanInt(box.text()).value_or(spin.position()), 0, 100);
  box.setText(std::to_string(value));
  spin.setPosition(value);
  post(kCalibrationGroup, kBacklightCommand);
}

void Ccalib::calibrateClicked() {
  auto& c = controls_;
  gammaSelected = c.get<Button>(kGamma).isChecked();
  colorSpaceSelected = c.get<Button>(kColorSpace).isChecked();
  colorSpaceStep = c.get<Button>(kLevel).isChecked()
                       ? static_cast<int>(c.get<ComboBox>(kLevelChoice).items().size())
                       : 1;
  if (colorSpaceSelected) {
    readColorSpaceMask();
    showColorSpaceChoices();
  }
  if (resetColorSpaceResults) resetColorSpaceResults();
  post(kCalibrationGroup, kCalibrateCommand);
}

}  // namespace tintra
