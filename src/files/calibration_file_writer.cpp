#include "files/calibration_file_writer.h"

#include <cstdio>

#include "files/calibration_file_reader.h"

namespace tintra {
namespace {

constexpr int kGammaValuesPerLine = 4;

class Lines {
 public:
  void add(std::string_view line) {
    text_.append(line);
    text_ += "\r\n";
  }
  template <class... Args>
  void addFormatted(const char* format, Args... args) {
    char line[128];
    std::snprintf(line, sizeof line, format, args...);
    add(line);
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string FormatCalibrationFile(const CalibrationData& data, std::string_view backlightText) {
  Lines out;
  out.add(kCalibrationFileHeader);
  out.add("SYS:Calibration ID");
  out.add(data.CalibrationId);
  out.add("SYS:Set backlight(" + std::string(backlightText) + ")");
  out.add("");
  out.add("SYS:Start Color temperature Calibration");
  for (int space : kStoredColorSpaces) {
    out.addFormatted("CAL: Set monitor ColorSpace(%d)", space);
    for (int row : kStoredWhiteRows) {
      const RgbBytes& gain = data.WhiteGainTable[space][row];
      out.addFormatted("CAL: Set color temperature(%d)", kWhiteRowLabels[row]);
      out.addFormatted("CAL: RGB gain(%d,%d,%d)", gain[0], gain[1], gain[2]);
    }
    out.add("");
  }
  out.add("SYS:Start Gamma Calibration");
  for (int space : kStoredColorSpaces) {
    out.addFormatted("CAL: Set Native ColorSpace(%d)", space);
    const GammaTable& table = data.GammaTables[space];
    for (int i = 0; i < kGammaTableSize; i += kGammaValuesPerLine) {
      out.addFormatted("CAL: Gamma to Lv %d = (%u,%u,%u,%u...)", i, unsigned{table[i]},
                       unsigned{table[i + 1]}, unsigned{table[i + 2]}, unsigned{table[i + 3]});
    }
    if (space != kStoredColorSpaces.back()) out.add("");
  }
  return out.take();
}

}  // namespace tintra
