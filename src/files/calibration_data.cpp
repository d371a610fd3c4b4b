#include "files/calibration_data.h"

namespace tintra {

namespace {
constexpr std::size_t kCalibrationIdLength = 9;
constexpr int kWhiteRows = static_cast<int>(kWhiteRowLabels.size());  // the rows a file can hold
}  // namespace

void ApplyCalibrationFile(CalibrationData& data, const CalibrationFileContents& contents,
                          std::string_view fileStem) {
  data.CalibrationId = LeadingCharacters(fileStem, kCalibrationIdLength);
  static_cast<CalibrationTables&>(data) = contents.tables;
  if (contents.backlight) data.BacklightValue = *contents.backlight;
}

std::string LeadingCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

bool HoldsWhiteGains(const CalibrationData& data, int space, int row) {
  if (space < 0 || space >= kDataColorSpaces || row < 0 || row >= kWhiteRows) return false;
  const RgbBytes& gains = data.WhiteGainTable[space][row];
  return (data.WhiteGainLoaded[space][row] & 1) && gains != RgbBytes{0, 0, 0};
}

bool HoldsDataToCopy(const CalibrationData& data) {
  if (data.BacklightValue != kNoBacklight) return true;
  for (int space = 0; space < kDataColorSpaces; ++space) {
    if (data.GammaTableLoaded[space]) return true;
    for (int row = 0; row < kWhiteRows; ++row)
      if (HoldsWhiteGains(data, space, row)) return true;
  }
  return false;
}

}  // namespace tintra
