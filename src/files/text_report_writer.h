// Writing the measurement report as a tab-separated text file.
#pragma once

#include <filesystem>
#include <string>

#include "files/report.h"

namespace tintra {

// The report's text: the monitor line, then every block's lines ("\n" line ends).
std::string FormatTextReport(const Report& report);

// Writes FormatTextReport with CR LF line ends to `path`, whole or not at all; false when the
// file cannot be written.
bool WriteTextReport(const std::filesystem::path& path, const Report& report);

}  // namespace tintra
