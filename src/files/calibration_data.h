// The calibration results the Calibration page holds: white gains per colour space and white
// row, gamma tables per colour space, the backlight to write and the calibration ID.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tintra {

inline constexpr int kDataColorSpaces = 7;  // ColorSpaceId 0 (Native) … 6 (BT.2020)
inline constexpr int kDataWhiteRows = 8;    // white rows 0–6; row 7 is never used
inline constexpr int kGammaTableCount = 8;  // one per colour space, the eighth spare
inline constexpr int kGammaTableSize = 256;
inline constexpr std::int32_t kNoBacklight = 255;
inline constexpr std::uint8_t kNoPanelGammaOffset = 8;

// The white rows' colour-temperature labels in the calibration data file.
inline constexpr std::array<int, 7> kWhiteRowLabels = {3200, 4300, 5400, 6500, 7800, 9300, 11000};
// What the file stores: these colour spaces, and these white rows of each.
inline constexpr std::array<int, 4> kStoredColorSpaces = {0, 1, 5, 6};
inline constexpr std::array<int, 5> kStoredWhiteRows = {0, 2, 3, 5, 6};

using RgbBytes = std::array<std::uint8_t, 3>;
using GammaTable = std::array<std::uint16_t, kGammaTableSize>;

// The tables a file fills; a load replaces all of them at once.
struct CalibrationTables {
  std::array<std::array<RgbBytes, kDataWhiteRows>, kDataColorSpaces> WhiteGainTable{};
  // Bit 0 set where the loader stored a gain triple.
  std::array<std::array<std::uint8_t, 7>, kDataColorSpaces> WhiteGainLoaded{};
  std::array<GammaTable, kGammaTableCount> GammaTables{};
  std::array<std::uint8_t, kDataColorSpaces> GammaTableLoaded{};
  bool operator==(const CalibrationTables&) const = default;
};

struct CalibrationData : CalibrationTables {
  std::string CalibrationId;
  std::int32_t BacklightValue = kNoBacklight;
  std::uint8_t PanelGammaOffset = kNoPanelGammaOffset;
  bool operator==(const CalibrationData&) const = default;
};

// What a calibration data file (or a saved log) holds, as the loader takes it.
struct CalibrationFileContents {
  CalibrationTables tables;
  std::optional<std::int32_t> backlight;  // only when the file has a usable backlight line
  bool gammaRead = false;                 // a gamma value was stored
};

// Takes a loaded file into `data`: the ID from the file's name (its first nine characters), the
// tables whole, the backlight only when the file had one; the panel gamma offset stays.
void ApplyCalibrationFile(CalibrationData& data, const CalibrationFileContents& contents,
                          std::string_view fileStem);

// The first `count` characters of UTF-8 `text`, never cutting a character in two.
std::string LeadingCharacters(std::string_view text, std::size_t count);

// Whether `data` holds gains for white row `row` of colour space `space`: loaded, and not all
// zero (a saved file writes zeros for the rows no calibration reached; sent, they would leave the
// preset black).
bool HoldsWhiteGains(const CalibrationData& data, int space, int row);
// Whether a copy of `data` would write anything: a white row's gains, a gamma table or a
// backlight.
bool HoldsDataToCopy(const CalibrationData& data);

}  // namespace tintra
