// Saving a measurement report: the save dialog, the format the chosen name asks for, and the
// operator's message when the report cannot be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/report.h"
#include "platform/prompts.h"

namespace tintra {

inline constexpr const char* kReportFilter =
    "Save Report (*.xlsx)|*.xlsx|Save Report (*.txt)|*.txt||";

enum class ReportFormat { Spreadsheet, Text };

// The format a file name asks for: ".xls" after its first character gives the workbook (so
// "report.xlsx", and "report.xls.txt" too), otherwise ".txt" after its first character the text;
// any other name none. Only the file's own name counts, not the folders above it.
std::optional<ReportFormat> ReportFormatOf(const std::filesystem::path& path);

// The file a report named `path` is written to: a workbook named ".xls", the legacy format that
// is not what the program writes, becomes ".xlsx" so that the program opening it is not misled.
std::filesystem::path ReportFileFor(const std::filesystem::path& path);

// Writes `report` to ReportFileFor(`path`) in the format its name asks for: nothing when it was
// written, otherwise the message that tells the operator why not.
std::optional<std::string> WriteReport(const std::filesystem::path& path, const Report& report);

// The Measure page's "Save as..": asks where (the dialog asks before replacing a file), writes
// with the wait cursor showing, and shows one message when the report cannot be written, or
// (an information) when it was written under another name than the one chosen.
void SaveReport(const Report& report, Prompts& prompts);

}  // namespace tintra
