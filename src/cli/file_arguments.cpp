/*
 * Value takers and checks for file names given as options: FileName stores any non-empty value as
 * a path, ReportFileName runs FileName and then asks ReportFormatOf whether the stored name is a
 * report type, and CheckPngName checks a name that has already been parsed.
 */
#include "cli/file_arguments.h"

#include <algorithm>
#include <cctype>

#include "files/save_report.h"

namespace tintra::cli {

ValueTaker FileName(std::optional<std::filesystem::path>& name) {
  return NonEmptyText([&name](std::string_view value) { name = std::filesystem::path(value); });
}

ValueTaker ReportFileName(std::optional<std::filesystem::path>& name) {
  return [&name](std::string_view option, std::string_view value) -> std::optional<std::string> {
    if (auto problem = FileName(name)(option, value)) return problem;
    if (ReportFormatOf(*name)) return std::nullopt;
    return std::string(option) + ": the name must end in .xlsx (a workbook) or .txt (text)";
  };
}

std::optional<std::string> CheckPngName(std::string_view option,
                                        const std::filesystem::path& name) {
  // The extension is lowered first, so "picture.PNG" passes as well as "picture.png".
  std::string extension = name.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return std::nullopt;
  return std::string(option) + ": the name must end in .png (the picture is written as PNG)";
}

}  // namespace tintra::cli
