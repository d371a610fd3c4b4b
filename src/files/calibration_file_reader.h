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
// saved log reads like a data file; other lines are ignored. Lines end in LF, CR LF or CR, and a
// Ctrl-Z ends the file. A file is refused, so that nothing changes, when it is binary, holds no
// white gains and no gamma table, has a value that is not a whole number its table can hold, a
// gamma table whose last block stops part way (an upload done again in full wins over the one cut
// off), or (with the data file's header) lacks part of that layout.
CalibrationFileRead ReadCalibrationFile(std::string_view bytes);

// The same for the file at `path`; nullopt when it cannot be opened.
std::optional<CalibrationFileRead> ReadCalibrationFileAt(const std::filesystem::path& path);

}  // namespace tintra
