#include "files/calibration_file_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "files/text_lines.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

enum class Key {
  CalibrationId,
  Backlight,
  MonitorColorSpace,
  ColorTemperature,
  RgbGain,
  NativeColorSpace,
  GammaToLv,
  None
};

// Searched in this order; the first found decides.
constexpr std::array<std::pair<std::string_view, Key>, 7> kKeys = {{
    {"Calibration ID=", Key::CalibrationId},
    {"Set backlight(", Key::Backlight},
    {"Set monitor ColorSpace(", Key::MonitorColorSpace},
    {"Set color temperature(", Key::ColorTemperature},
    {"RGB gain(", Key::RgbGain},
    {"Set Native ColorSpace(", Key::NativeColorSpace},
    {"Gamma to Lv ", Key::GammaToLv},
}};

constexpr int kMaxByte = 255;
constexpr int kMaxGammaValue = 65535;
constexpr int kGammaValuesPerLine = 4;

// A key counts only after a line's first character: in a log it follows the category prefix.
Key findKey(std::string_view line) {
  for (const auto& [text, key] : kKeys) {
    const std::size_t at = line.find(text);
    if (at != std::string_view::npos && at > 0) return key;
  }
  return Key::None;
}

// The text after the line's first "(" up to the next ")" (or the line's end).
std::string_view valueOf(std::string_view line, char end = ')') {
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos) return {};
  const std::string_view rest = line.substr(open + 1);
  return rest.substr(0, rest.find(end));
}

// The first `count` parts of `parts` as integers; empty unless all are numbers.
template <std::size_t N>
std::optional<std::array<int, N>> leadingNumbers(const std::vector<std::string_view>& parts) {
  if (parts.size() < N) return std::nullopt;
  std::array<int, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto number = ScanInt(parts[i]);
    if (!number) return std::nullopt;
    numbers[i] = *number;
  }
  return numbers;
}

bool isColorSpace(int space) {
  return space >= 0 && space < kDataColorSpaces;
}

int whiteRowOf(std::string_view label) {
  for (std::size_t row = 0; row < kWhiteRowLabels.size(); ++row) {
    if (label == std::to_string(kWhiteRowLabels[row])) return static_cast<int>(row);
  }
  return 0;  // any other temperature is taken as the first row
}

class Parser {
 public:
  void line(std::size_t number, std::string_view text) {
    lineNumber_ = number;
    switch (findKey(text)) {
      case Key::Backlight:
        backlight(valueOf(text));
        break;
      case Key::MonitorColorSpace:
        if (auto space = ScanInt(valueOf(text))) colorSpace_ = *space;
        break;
      case Key::ColorTemperature:
        row_ = whiteRowOf(valueOf(text));
        break;
      case Key::RgbGain:
        gains(valueOf(text));
        break;
      case Key::NativeColorSpace:
        if (auto space = ScanInt(valueOf(text))) {
          endGammaBlock();
          colorSpace_ = *space;
          gammaPosition_ = 0;
          gammaBlockLine_ = number;
        }
        break;
      case Key::GammaToLv:
        gamma(valueOf(text, '.'));
        break;
      case Key::CalibrationId:
      case Key::None:
        break;
    }
  }

  CalibrationFileRead finish(bool withHeader) {
    endGammaBlock();
    if (!problem_.empty()) return refuse(problem_);
    if (!stored_ && !contents_.backlight) return refuse("It holds no calibration data.");
    if (withHeader && !wholeLayout())
      return refuse("It is cut short: part of the calibration data is missing.");
    return {std::move(contents_), {}};
  }

 private:
  static CalibrationFileRead refuse(std::string problem) { return {std::nullopt, problem}; }

  void fail(std::string problem) {
    if (problem_.empty()) problem_ = "Line " + std::to_string(lineNumber_) + ": " + problem;
  }

  void backlight(std::string_view value) {
    const auto level = ScanInt(value);
    if (!level) return;  // an empty "Back light" box was saved: the level stays
    if (*level < 0 || *level > kMaxByte)
      return fail("the backlight " + std::to_string(*level) + " is out of range (0 to 255).");
    contents_.backlight = *level;
  }

  void gains(std::string_view value) {
    const auto rgb = leadingNumbers<3>(SplitAt(value, ','));
    if (!rgb || !isColorSpace(colorSpace_)) return;
    for (int gain : *rgb) {
      if (gain < 0 || gain > kMaxByte)
        return fail("the gain " + std::to_string(gain) + " is out of range (0 to 255).");
    }
    auto& tables = contents_.tables;
    auto& triple = tables.WhiteGainTable[colorSpace_][row_];
    for (std::size_t i = 0; i < 3; ++i) triple[i] = static_cast<std::uint8_t>((*rgb)[i]);
    tables.WhiteGainLoaded[colorSpace_][row_] |= 1;
    stored_ = true;
  }

  void gamma(std::string_view value) {
    const auto values = leadingNumbers<kGammaValuesPerLine>(SplitAt(value, ','));
    if (!values || !isColorSpace(colorSpace_)) return;
    for (int entry : *values) {
      if (entry < 0 || entry > kMaxGammaValue) {
        return fail("the gamma value " + std::to_string(entry) + " is out of range (0 to 65535).");
      }
    }
    auto& tables = contents_.tables;
    for (int entry : *values) {
      // Values past the table's end are dropped.
      if (gammaPosition_ < kGammaTableSize)
        tables.GammaTables[colorSpace_][gammaPosition_] = static_cast<std::uint16_t>(entry);
      ++gammaPosition_;
    }
    tables.GammaTableLoaded[colorSpace_] = 1;
    contents_.gammaRead = true;
    stored_ = true;
  }

  // A gamma table that stops part way (a log saved during an upload, a file cut short) would
  // reach the monitor half zero.
  void endGammaBlock() {
    if (gammaPosition_ == 0 || gammaPosition_ >= kGammaTableSize) return;
    lineNumber_ = gammaBlockLine_;
    fail("the gamma table of color space " + std::to_string(colorSpace_) + " holds only " +
         std::to_string(gammaPosition_) + " of its 256 values.");
  }

  bool wholeLayout() const {
    const auto& tables = contents_.tables;
    return std::all_of(kStoredColorSpaces.begin(), kStoredColorSpaces.end(), [&](int space) {
      return tables.GammaTableLoaded[space] &&
             std::all_of(kStoredWhiteRows.begin(), kStoredWhiteRows.end(),
                         [&](int row) { return tables.WhiteGainLoaded[space][row] & 1; });
    });
  }

  CalibrationFileContents contents_;
  std::string problem_;
  bool stored_ = false;
  int colorSpace_ = -1;  // none until a colour-space line
  int row_ = 0;
  int gammaPosition_ = 0;
  std::size_t lineNumber_ = 0;
  std::size_t gammaBlockLine_ = 0;
};

}  // namespace

CalibrationFileRead ReadCalibrationFile(std::string_view bytes) {
  if (LooksBinary(bytes)) return {std::nullopt, "It is not a text file."};
  const auto lines = SplitFileLines(bytes);
  Parser parser;
  for (std::size_t i = 0; i < lines.size(); ++i) parser.line(i + 1, lines[i]);
  return parser.finish(!lines.empty() && lines.front() == kCalibrationFileHeader);
}

std::optional<CalibrationFileRead> ReadCalibrationFileAt(const std::filesystem::path& path) {
  return ParseFileAt<CalibrationFileRead>(
      path, ReadCalibrationFile, {std::nullopt, "It is too large to be calibration data."});
}

}  // namespace tintra
