// Saving a measurement report.
#include "files/save_report.h"

#include "files/spreadsheet_report_writer.h"
#include "files/text_report_writer.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

constexpr const char* kDefaultExtension = "xlsx";
constexpr const char* kMessageCaption = "Save Report";

bool holdsAfterFirstCharacter(const std::string& name, const char* part) {
  return name.find(part, 1) != std::string::npos;
}

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (holdsAfterFirstCharacter(name, ".xls")) return ReportFormat::Spreadsheet;
  if (holdsAfterFirstCharacter(name, ".txt")) return ReportFormat::Text;
  return std::nullopt;
}

std::filesystem::path ReportFileFor(const std::filesystem::path& path) {
  if (ReportFormatOf(path) != ReportFormat::Spreadsheet || path.extension() != ".xls") return path;
  std::filesystem::path workbook = path;
  return workbook.replace_extension(".xlsx");
}

std::optional<std::string> WriteReport(const std::filesystem::path& chosen, const Report& report) {
  const std::filesystem::path path = ReportFileFor(chosen);
  const auto format = ReportFormatOf(path);
  if (!format)
    return "The report was not saved: its name must end in .xlsx (a workbook) or .txt (text).";
  RemoveStaleTemporaries(path.has_parent_path() ? path.parent_path() : ".");
  const bool written = *format == ReportFormat::Spreadsheet ? WriteSpreadsheetReport(path, report)
                                                            : WriteTextReport(path, report);
  if (written) return std::nullopt;
  return "The report could not be written to " + path.string() +
         ". The folder must exist and be writable, the disk must have space, and a file "
         "already there must not be read-only.";
}

void SaveReport(const Report& report, Prompts& prompts) {
  const auto path = prompts.askFileName({FileDialogRequest::Kind::Save, report.header.monitorId,
                                         kDefaultExtension, kReportFilter, true});
  if (!path) return;
  prompts.setWaitCursor(true);
  const auto problem = WriteReport(*path, report);
  prompts.setWaitCursor(false);
  if (problem) {
    prompts.showMessage({*problem, kMessageCaption, MessageButtons::Ok, MessageIcon::Warning});
  } else if (const auto written = ReportFileFor(*path); written != *path) {
    prompts.showMessage(
        {"The report was saved as " + written.string() + ": a workbook's name ends in .xlsx.",
         kMessageCaption, MessageButtons::Ok, MessageIcon::Information});
  }
}

}  // namespace tintra
