#include "pages/measure_page.h"

#include <cstdio>

#include "pages/measure_ids.h"

namespace tintra {
namespace {

using namespace measure;

constexpr int kTargetBoxes[] = {kGamma, kColor, kColorTemperature};
constexpr unsigned kTargetBits[] = {kGammaTarget, kColorTarget, kColorTemperatureTarget};
// Disabled and enabled with a run, besides "Measure" and the colour-space controls.
constexpr int kRunLockedControls[] = {kPosition,         kGamma,      kColor,     kColorSpace,
                                      kColorTemperature, kSaveReport, kGraphMode, kClear,
                                      kVerifyButton,     kVerifyHdr};

}  // namespace

void CMeasure::OnInitDialog() {
  createControls();
  wireHandlers();
  for (int id : kTargetBoxes) controls_.get<Button>(id).setChecked(true);
  MeasureTargets = kGammaTarget | kColorTarget | kColorTemperatureTarget;
  for (auto& texts : resultTexts) texts.fill(" ");
  RefreshResultList();
  controls_.get<ComboBox>(kGraphMode).setSelection(0);
  for (int id : {kMeasure, kPosition, kVerifyButton, kVerifyHdr, kColorSpaceChoice})
    controls_.control(id).setEnabled(false);
  for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n) {
    auto& box = controls_.get<Button>(kColorSpaceBoxes[n]);
    box.setChecked(n == 0);
    box.setEnabled(false);
  }
  currentColorSpace = 0;
  selectedColorSpaces = 1;
  controls_.get<ComboBox>(kColorSpaceChoice).setSelection(0);
}

void CMeasure::createControls() {
  auto& c = controls_;
  c.add<Button>(kGamma, Button::Kind::CheckBox, "Gamma");
  c.add<Button>(kColor, Button::Kind::CheckBox, "Color");
  c.add<Button>(kColorTemperature, Button::Kind::CheckBox, "Color Temperature");
  c.add<Button>(kColorSpace, Button::Kind::CheckBox, "Color Space");
  for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n)
    c.add<Button>(kColorSpaceBoxes[n], Button::Kind::CheckBox, kColorSpaceNames[n]);
  c.add<Button>(kMeasure, Button::Kind::Push, "Measure");
  c.add<Button>(kSaveReport, Button::Kind::Push, "Save as..");
  c.add<Button>(kPosition, Button::Kind::Push, "Position");
  c.add<Button>(kClear, Button::Kind::Push, "Clear");
  c.add<Button>(kVerifyButton, Button::Kind::Push, "Verify");
  auto& hdr = c.add<ComboBox>(kVerifyHdr);
  for (const char* entry : kVerifyHdrChoices) hdr.addItem(entry);
  hdr.setSelection(0);
  c.add<Edit>(kMeasuredGamma).setReadOnly(true);
  c.add<Edit>(kGammaOffset).setReadOnly(true);
  auto& results = c.add<ListView>(kResults);
  results.setGridLines(true);
  results.setFullRowSelect(true);
  results.addColumn({"Index", 60});
  results.addColumn({"Data", 220});
  auto& choice = c.add<ComboBox>(kColorSpaceChoice);
  for (const char* name : kColorSpaceNames) choice.addItem(name);
  auto& mode = c.add<ComboBox>(kGraphMode);
  for (const char* name : kGraphModes) mode.addItem(name);
  c.add<CGraph>(kGraph);
  c.add<Button>(kGamut, Button::Kind::CheckBox, "Colorspace RGB Triangle");
  c.add<ProgressBar>(kProgress).setRange(0, 100);
  c.add<Edit>(kProgressText, "Ready..").setReadOnly(true);
}

void CMeasure::wireHandlers() {
  auto& c = controls_;
  auto post = [this](int command) {
    return [this, command] { poster_.postCommand(kMeasureGroup, command); };
  };
  c.get<Button>(kMeasure).onClick = post(kStartOrStopCommand);
  c.get<Button>(kPosition).onClick = post(kPositionCommand);
  c.get<Button>(kSaveReport).onClick = post(kReportCommand);
  c.get<Button>(kVerifyButton).onClick = post(kVerifyCommand);
  c.get<Button>(kClear).onClick = [this] { ClearResults(); };
  for (std::size_t i = 0; i < std::size(kTargetBoxes); ++i) {
    c.get<Button>(kTargetBoxes[i]).onClick = [this, i] {
      targetBoxChanged(kTargetBoxes[i], kTargetBits[i]);
    };
  }
  c.get<Button>(kColorSpace).onClick = [this] { colorSpaceOptionChanged(); };
  for (int id : kColorSpaceBoxes) {
    c.get<Button>(id).onClick = [this] {
      selectedColorSpaces = 0;
      for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n) {
        if (controls_.get<Button>(kColorSpaceBoxes[n]).isChecked())
          selectedColorSpaces |= static_cast<std::uint8_t>(1u << n);
      }
    };
  }
  c.get<ComboBox>(kColorSpaceChoice).onSelect = [this] {
    currentColorSpace = controls_.get<ComboBox>(kColorSpaceChoice).selection();
    ShowColorSpace();
  };
  c.get<ComboBox>(kGraphMode).onSelect = [this] {
    graph().setMode(static_cast<GraphMode>(controls_.get<ComboBox>(kGraphMode).selection()));
    graph().Paint();
  };
  c.get<Button>(kGamut).onClick = [this] {
    graph().setShowGamut(controls_.get<Button>(kGamut).isChecked());
    graph().Paint();
  };
}

bool CMeasure::colorSpaceTicked() const {
  return controls_.get<Button>(kColorSpace).isChecked();
}

void CMeasure::targetBoxChanged(int id, unsigned bit) {
  if (controls_.get<Button>(id).isChecked()) {
    MeasureTargets |= static_cast<std::uint8_t>(bit);
  } else {
    MeasureTargets &= static_cast<std::uint8_t>(~bit);
  }
  RefreshResultList();
}

void CMeasure::colorSpaceOptionChanged() {
  auto& c = controls_;
  RefreshResultList();
  const bool ticked = colorSpaceTicked();
  if (!ticked) {
    for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n)
      c.get<Button>(kColorSpaceBoxes[n]).setChecked(n == 0);
    selectedColorSpaces = 1;
    c.get<ComboBox>(kColorSpaceChoice).setSelection(0);
    currentColorSpace = 0;
    ShowColorSpace();
  } else {
    for (std::size_t n : {0u, 1u, 5u, 6u}) c.get<Button>(kColorSpaceBoxes[n]).setChecked(true);
    selectedColorSpaces = kColorSpaceSetWhenTicked;
  }
  c.control(kColorSpaceChoice).setEnabled(ticked);
  for (int id : kColorSpaceBoxes) c.control(id).setEnabled(ticked);
}

void CMeasure::RefreshResultList() {
  auto& list = controls_.get<ListView>(kResults);
  list.clearRows();
  if (currentColorSpace < 0 || currentColorSpace > 6) currentColorSpace = 0;
  const auto& texts = resultTexts[static_cast<std::size_t>(currentColorSpace)];
  auto add = [&list, &texts](const char* label, int slot) {
    const int row = list.addRow(label);
    list.setItemText(row, 1, texts[static_cast<std::size_t>(slot)]);
  };
  if (MeasureTargets & kGammaTarget) add("Gamma", 0);
  if (MeasureTargets & kColorTarget) {
    for (std::size_t i = 0; i < kColorRows.size(); ++i) add(kColorRows[i], 1 + static_cast<int>(i));
  }
  if (MeasureTargets & kColorTemperatureTarget) {
    const std::size_t rows = colorSpaceTicked() ? 4 : 5;
    for (std::size_t i = 0; i < rows; ++i) add(kTemperatureRows[i], 9 + static_cast<int>(i));
  }
}

// A slot's row depends on which targets are chosen: rows are numbered consecutively.
int CMeasure::rowOfSlot(int slot) const {
  int row = slot;
  if (!(MeasureTargets & kGammaTarget)) row -= 1;
  if (slot > 8 && !(MeasureTargets & kColorTarget)) row -= 8;
  return row;
}

void CMeasure::ShowResultRow(int slot, const ColorReading& reading) {
  auto& list = controls_.get<ListView>(kResults);
  auto& texts = resultTexts[static_cast<std::size_t>(currentColorSpace)];
  char text[96];
  if (slot == 0) {
    const auto& fit = graph().gammaFit();
    if (!(MeasureTargets & kGammaTarget) || !fit) return;
    std::snprintf(text, sizeof text, "г= %4.2lf", fit->gamma);
  } else {
    const bool isColor = slot >= 1 && slot <= 8;
    const int lastTemperature = colorSpaceTicked() ? 12 : 13;
    const bool isTemperature = slot >= 9 && slot <= lastTemperature;
    if (!(isColor && (MeasureTargets & kColorTarget)) &&
        !(isTemperature && (MeasureTargets & kColorTemperatureTarget)))
      return;
    std::snprintf(text, sizeof text, "x:%6.4lf y:%6.4lf Lv:%6.2lf T:%5d", reading.x, reading.y,
                  reading.lv, reading.cct);
  }
  const int row = rowOfSlot(slot);
  list.setItemText(row, 1, text);
  texts[static_cast<std::size_t>(slot)] = text;
  measuredColorSpaces |= static_cast<std::uint8_t>(1u << currentColorSpace);
  measuredKinds |= static_cast<std::uint8_t>(slot == 0   ? kGammaTarget
                                             : slot <= 8 ? kColorTarget
                                                         : kColorTemperatureTarget);
}

void CMeasure::ClearResults() {
  for (auto& texts : resultTexts) texts.fill(" ");
  measuredColorSpaces = 0;
  measuredKinds = 0;
  RefreshResultList();
  graph().ClearData();
  graph().Paint();
}

void CMeasure::ShowColorSpace() {
  graph().setSelectedSet(currentColorSpace);
  RefreshResultList();
  graph().Paint();
}

void CMeasure::SelectColorSpace(int space) {
  currentColorSpace = space;
  controls_.get<ComboBox>(kColorSpaceChoice).setSelection(space);
  ShowColorSpace();
}

void CMeasure::ShowMeasuredGamma(double gamma) {
  char text[32];
  std::snprintf(text, sizeof text, "%4.5lf", gamma);
  controls_.get<Edit>(kMeasuredGamma).setText(text);
}

void CMeasure::ShowGammaOffset(int offset) {
  controls_.get<Edit>(kGammaOffset).setText(std::to_string(offset));
}

void CMeasure::ClearResultRows() {
  controls_.get<ListView>(kResults).clearRows();
}

int CMeasure::AddResultRow(std::string_view label, std::string_view text) {
  auto& list = controls_.get<ListView>(kResults);
  const int row = list.addRow(std::string(label));
  list.setItemText(row, 1, std::string(text));
  return row;
}

void CMeasure::SetResultRowText(int row, std::string_view text) {
  controls_.get<ListView>(kResults).setItemText(row, 1, std::string(text));
}

void CMeasure::StartProgress(int total) {
  measurementTotal = total;
  auto& bar = controls_.get<ProgressBar>(kProgress);
  bar.setRange(0, total);
  bar.setStep(1);
  bar.setPosition(0);
}

void CMeasure::ResetProgress() {
  controls_.get<ProgressBar>(kProgress).setPosition(0);
}

void CMeasure::ShowGraphMode(GraphMode mode) {
  controls_.get<ComboBox>(kGraphMode).setSelection(static_cast<int>(mode));
}

void CMeasure::ChooseGraphMode(GraphMode mode) {
  controls_.get<ComboBox>(kGraphMode).select(static_cast<int>(mode));
}

void CMeasure::EnableMeasureControls(bool enable, bool keepMeasureButton) {
  auto& c = controls_;
  auto& measure = c.get<Button>(kMeasure);
  if (keepMeasureButton) {
    measure.setEnabled(true);
    measure.setCaption(enable ? "Measure" : "Stop");
  } else {
    measure.setEnabled(enable);
  }
  for (int id : kRunLockedControls) c.control(id).setEnabled(enable);
  const bool boxes = colorSpaceTicked() && enable;
  for (int id : kColorSpaceBoxes) c.control(id).setEnabled(boxes);
  c.control(kColorSpaceChoice).setEnabled(boxes);
}

}  // namespace tintra
