// File and folder names given on the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace tintra::cli {

// A file or folder name, refused when empty: that would otherwise name the working folder or no
// file at all.
ValueTaker FileName(std::optional<std::filesystem::path>& name);

// A report's file name: not empty, and ending in .xlsx (a workbook) or .txt (text).
ValueTaker ReportFileName(std::optional<std::filesystem::path>& name);

// A message unless `name` ends in ".png" (in any case): what `option` writes is a PNG picture.
std::optional<std::string> CheckPngName(std::string_view option, const std::filesystem::path& name);

}  // namespace tintra::cli
