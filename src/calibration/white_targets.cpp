#include "calibration/white_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "color/colorimetric_data.h"
#include "platform/controls.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

// "u'(x)" as the list shows it: "%6.4lf(%6.4lf)".
std::string pairText(double ucs, double xy) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.4lf(%6.4lf)", ucs, xy);
  return text;
}

std::string luminanceText(double luminance) {
  char text[16];
  std::snprintf(text, sizeof text, "%6.1lf", luminance);
  return text;
}

// u' and v' as the list shows them and a target file keeps them, so that a saved target loaded
// again is aimed at exactly as before.
double atListPrecision(double ucs) {
  constexpr double kShownScale = 1e4;
  return std::round(ucs * kShownScale) / kShownScale;
}

}  // namespace

WhiteTargets BuildWhiteTargets(int targetLuminance) {
  WhiteTargets targets;
  for (int row = 0; row < kWhiteRowCount; ++row) {
    WhiteTarget& t = targets[static_cast<std::size_t>(row)];
    if (row == kDCinemaRow) {
      t.name = "D-Cinema";
      t.target.SetFromTemperature(kDCinemaWhiteKelvin, kDCinemaLuminance);
    } else {
      t.name = std::to_string(kWhitePresetKelvin[static_cast<std::size_t>(row)]) + "K";
      t.target.SetFromTemperature(kWhitePresetKelvin[static_cast<std::size_t>(row)],
                                  targetLuminance);
    }
    t.target.uPrime = atListPrecision(t.target.uPrime);
    t.target.vPrime = atListPrecision(t.target.vPrime);
    t.ticked = row != 1 && row != 4;
  }
  return targets;
}

void SetWhiteTargetLuminance(WhiteTargets& targets, int targetLuminance) {
  for (int row = 0; row < kWhiteRowCount; ++row) {
    targets[static_cast<std::size_t>(row)].target.lv =
        row == kDCinemaRow ? kDCinemaLuminance : targetLuminance;
  }
}

void TakeTargetFileRows(WhiteTargets& targets, const std::vector<TargetRow>& rows) {
  const std::size_t count = std::min(rows.size(), targets.size());
  for (std::size_t row = 0; row < count; ++row) {
    ColorReading& target = targets[row].target;
    const TargetRow& cells = rows[row];
    target.uPrime = ScanDouble(cells[1]).value_or(target.uPrime);
    target.vPrime = ScanDouble(cells[2]).value_or(target.vPrime);
    target.lv = ScanDouble(cells[3]).value_or(target.lv);
  }
}

std::uint32_t WhiteRowTemperatureCode(const WhiteTarget& row, bool flagged) {
  constexpr std::uint32_t kDCinemaPreset = 11000;
  constexpr std::uint32_t kCalibrationFlag = 0x8000;
  const std::uint32_t kelvin = row.target.cct == kDCinemaWhiteKelvin
                                   ? kDCinemaPreset
                                   : static_cast<std::uint32_t>(row.target.cct);
  return flagged ? kelvin | kCalibrationFlag : kelvin;
}

void SetUpWhiteList(ListView& list, const WhiteTargets& targets) {
  using Align = ListView::Align;
  list.setGridLines(true);
  list.setCheckBoxes(true);
  list.setFullRowSelect(true);
  const ListView::Column columns[] = {
      {"White", 65},
      {"Target u'(x)", 90},
      {"Target v'(y)", 90},
      {"Y(cd/m²)", 50},
      {"T(K)", 50, Align::Center},
      {"Y", 50, Align::Center},
      {"Δuv", 50, Align::Center},
      {"R", 40, Align::Center},
      {"G", 40, Align::Center},
      {"B", 40, Align::Center},
  };
  for (const auto& column : columns) list.addColumn(column);
  for (const auto& t : targets) {
    const int row = list.addRow(t.name);
    list.setItemText(row, 1, pairText(t.target.uPrime, t.target.x));
    list.setItemText(row, 2, pairText(t.target.vPrime, t.target.y));
    list.setItemText(row, 3, luminanceText(t.target.lv));
    list.setRowChecked(row, t.ticked);
  }
}

void ShowWhiteTargetLuminance(ListView& list, const WhiteTargets& targets) {
  for (int row = 0; row < kWhiteRowCount; ++row)
    list.setItemText(row, 3, luminanceText(targets[static_cast<std::size_t>(row)].target.lv));
}

}  // namespace tintra
