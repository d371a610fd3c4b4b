#include "files/calibration_file_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

#include "files/text_lines.h"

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

// A value as the file writes it: a whole number, with the text it was read from.
struct Number {
  std::string_view text;  // without the blanks around it
  long long whole = 0;    // saturated beyond what a long long holds
  bool isWhole = false;   // false for a number that is not whole: "2.5", "1e308", "nan"
};

// The number `text` holds; none when it is no number at all (a line that only looks like the
// program's, which is ignored).
std::optional<Number> numberIn(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  Number number{text};
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number.whole);
  if (stop == end && error != std::errc::invalid_argument) {
    number.isWhole = true;
    if (error == std::errc::result_out_of_range) {
      number.whole = digits.front() == '-' ? std::numeric_limits<long long>::min()
                                           : std::numeric_limits<long long>::max();
    }
    return number;
  }
  // Anything a floating-point scan takes a number from is a number, though not a whole one.
  const std::string copy(text);
  char* scanned = nullptr;
  std::strtod(copy.c_str(), &scanned);
  if (scanned == copy.c_str()) return std::nullopt;
  return number;
}

// The first N parts of `parts` as numbers; none unless there are N and all are numbers.
template <std::size_t N>
std::optional<std::array<Number, N>> leadingNumbers(const std::vector<std::string_view>& parts) {
  if (parts.size() < N) return std::nullopt;
  std::array<Number, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto number = numberIn(parts[i]);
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
        if (auto space = colorSpaceIn(valueOf(text))) colorSpace_ = *space;
        break;
      case Key::ColorTemperature:
        row_ = whiteRowOf(valueOf(text));
        break;
      case Key::RgbGain:
        gains(valueOf(text));
        break;
      case Key::NativeColorSpace:
        if (auto space = colorSpaceIn(valueOf(text))) {
          endGammaBlock();
          colorSpace_ = *space;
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
    if (auto partial = firstPartialGammaTable()) return refuse(*partial);
    if (!stored_) {
      return refuse(contents_.backlight
                        ? "It holds no white gains and no gamma table, only a backlight."
                        : "It holds no calibration data.");
    }
    if (withHeader && !wholeLayout())
      return refuse("It is cut short: part of the calibration data is missing.");
    return {std::move(contents_), {}};
  }

 private:
  struct PartialGammaTable {
    std::size_t line;
    std::string problem;
  };

  static CalibrationFileRead refuse(std::string problem) { return {std::nullopt, problem}; }

  static std::string atLine(std::size_t line, const std::string& problem) {
    return "Line " + std::to_string(line) + ": " + problem;
  }

  void fail(const std::string& problem) {
    if (problem_.empty()) problem_ = atLine(lineNumber_, problem);
  }

  // `number` as a value from `lowest` to `highest`; none, with the file refused, when it is not
  // a whole number or out of that range.
  std::optional<int> inRange(const Number& number, const std::string& what, int lowest,
                             int highest) {
    const std::string text(number.text.substr(0, 40));
    if (!number.isWhole) {
      fail("the " + what + " \"" + text + "\" is not a whole number.");
      return std::nullopt;
    }
    if (number.whole < lowest || number.whole > highest) {
      fail("the " + what + " " + text + " is out of range (" + std::to_string(lowest) + " to " +
           std::to_string(highest) + ").");
      return std::nullopt;
    }
    return static_cast<int>(number.whole);
  }

  // The colour space a line selects; a number outside the colour spaces selects none, so that
  // what follows is ignored.
  std::optional<int> colorSpaceIn(std::string_view value) {
    const auto number = numberIn(value);
    if (!number) return std::nullopt;
    if (!number->isWhole) {
      fail("the color space \"" + std::string(number->text.substr(0, 40)) +
           "\" is not a whole number.");
      return std::nullopt;
    }
    const bool known = number->whole >= 0 && number->whole < kDataColorSpaces;
    return known ? static_cast<int>(number->whole) : -1;
  }

  void backlight(std::string_view value) {
    const auto number = numberIn(value);
    if (!number) return;  // an empty "Back light" box was saved: the level stays
    if (const auto level = inRange(*number, "backlight", 0, kMaxByte)) contents_.backlight = *level;
  }

  void gains(std::string_view value) {
    const auto rgb = leadingNumbers<3>(SplitAt(value, ','));
    if (!rgb || !isColorSpace(colorSpace_)) return;
    RgbBytes gains{};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto gain = inRange((*rgb)[i], "gain", 0, kMaxByte);
      if (!gain) return;
      gains[i] = static_cast<std::uint8_t>(*gain);
    }
    auto& tables = contents_.tables;
    tables.WhiteGainTable[colorSpace_][row_] = gains;
    tables.WhiteGainLoaded[colorSpace_][row_] |= 1;
    stored_ = true;
  }

  void gamma(std::string_view value) {
    const auto values = leadingNumbers<kGammaValuesPerLine>(SplitAt(value, ','));
    if (!values || !isColorSpace(colorSpace_)) return;
    std::array<std::uint16_t, kGammaValuesPerLine> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto entry = inRange((*values)[i], "gamma value", 0, kMaxGammaValue);
      if (!entry) return;
      entries[i] = static_cast<std::uint16_t>(*entry);
    }
    if (gammaPosition_ == 0 && gammaBlockLine_ == 0) gammaBlockLine_ = lineNumber_;
    auto& tables = contents_.tables;
    for (std::uint16_t entry : entries) {
      // Values past the table's end are dropped.
      if (gammaPosition_ < kGammaTableSize) tables.GammaTables[colorSpace_][gammaPosition_] = entry;
      ++gammaPosition_;
    }
    tables.GammaTableLoaded[colorSpace_] = 1;
    contents_.gammaRead = true;
    stored_ = true;
  }

  // A gamma table that stops part way (a log saved during an upload, a file cut short) would
  // reach the monitor half zero, unless a later block of the same colour space (an upload done
  // again) fills the whole table: the last block of each colour space decides.
  void endGammaBlock() {
    if (gammaPosition_ > 0 && isColorSpace(colorSpace_)) {
      auto& partial = partialGammaTables_[static_cast<std::size_t>(colorSpace_)];
      partial.reset();
      if (gammaPosition_ < kGammaTableSize) {
        partial = PartialGammaTable{
            gammaBlockLine_,
            atLine(gammaBlockLine_, "the gamma table of color space " +
                                        std::to_string(colorSpace_) + " holds only " +
                                        std::to_string(gammaPosition_) + " of its 256 values.")};
      }
    }
    gammaPosition_ = 0;
    gammaBlockLine_ = 0;
  }

  std::optional<std::string> firstPartialGammaTable() const {
    const PartialGammaTable* first = nullptr;
    for (const auto& partial : partialGammaTables_) {
      if (partial && (!first || partial->line < first->line)) first = &*partial;
    }
    if (!first) return std::nullopt;
    return first->problem;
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
  std::array<std::optional<PartialGammaTable>, kDataColorSpaces> partialGammaTables_;
  bool stored_ = false;
  int colorSpace_ = -1;  // none until a colour-space line
  int row_ = 0;
  int gammaPosition_ = 0;
  std::size_t lineNumber_ = 0;
  std::size_t gammaBlockLine_ = 0;  // where the gamma block being read began
};

}  // namespace

CalibrationFileRead ReadCalibrationFile(std::string_view bytes) {
  bytes = TextBeforeEndOfFileMark(bytes);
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
