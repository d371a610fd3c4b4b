// The seven white-point rows the colour-temperature calibration aims at, and their list rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/white_target_file.h"
#include "meters/color_reading.h"

namespace tintra {

class ListView;

inline constexpr int kWhiteRowCount = 7;
inline constexpr int kDCinemaRow = 6;
inline constexpr int kRestoreRow = 3;  // 6500 K, set again after a calibration
// Preset temperatures of the rows, kelvin; the D-Cinema row's preset is not its target.
inline constexpr std::array<std::int32_t, kWhiteRowCount> kWhitePresetKelvin = {
    3200, 4300, 5400, 6500, 7800, 9300, 11000};
inline constexpr double kDCinemaLuminance = 50.0;  // cd/m²

struct WhiteTarget {
  std::string name;     // "3200K" … "9300K", "D-Cinema"
  ColorReading target;  // temperature, chromaticity and luminance aimed at
  bool ticked = false;  // mirrors the row's check box
};

using WhiteTargets = std::array<WhiteTarget, kWhiteRowCount>;

// The rows for a target luminance in cd/m²: rows 0–5 at their preset temperature, row 6 the
// D-Cinema white at 50 cd/m²; rows 1 (4300K) and 4 (7800K) start unticked.
WhiteTargets BuildWhiteTargets(int targetLuminance);
// A new target luminance for rows 0–5, the D-Cinema row back at its 50 cd/m²; chromaticities
// (perhaps a loaded file's) stay.
void SetWhiteTargetLuminance(WhiteTargets& targets, int targetLuminance);
// The u', v' and luminance of a loaded target file's rows; a cell without a number, or a row the
// file does not have, leaves that target as it was.
void TakeTargetFileRows(WhiteTargets& targets, const std::vector<TargetRow>& rows);

// The monitor's preset number for a white row: its temperature in kelvin, except the D-Cinema
// white, whose preset is 11000. A calibration's selection is `flagged` (bit 15 set).
std::uint32_t WhiteRowTemperatureCode(const WhiteTarget& row, bool flagged);

// The white-point list's columns, and one row per target with its texts and tick.
void SetUpWhiteList(ListView& list, const WhiteTargets& targets);
// Rewrites the target luminance column ("%6.1lf") of every row.
void ShowWhiteTargetLuminance(ListView& list, const WhiteTargets& targets);

}  // namespace tintra
