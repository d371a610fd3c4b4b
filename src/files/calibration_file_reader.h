// Reading a calibration data file (".cal2") or a saved log of the program as calibration data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/calibration_data.h"

namespace tintra {

inline constexpr std::string_view kCalibrationFileHeader = "-Calibaration Data-";

struct CalibrationFileRead {
  std::optional<CalibrationFileContents> contents;  // empty when the file is refused
  std::string problem;  // why it was refused, a sentence naming what is wrong
};

// Recognises the program's command lines wherever they stand after a line's first character, so a
// saved log reads like a data file; other lines are ignored. A file is refused, so that nothing
// changes, when it is binary, holds no calibration data, has a number its table cannot hold, a
// gamma table that stops part way, or (with the data file's header) lacks part of that layout.
CalibrationFileRead ReadCalibrationFile(std::string_view bytes);

// The same for the file at `path`; nullopt when it cannot be opened.
std::optional<CalibrationFileRead> ReadCalibrationFileAt(const std::filesystem::path& path);

}  // namespace tintra
