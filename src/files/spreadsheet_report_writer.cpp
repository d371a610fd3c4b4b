// Writing the measurement report as an Office Open XML workbook (.xlsx).
#include "files/spreadsheet_report_writer.h"

#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "files/report_sheet.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

using namespace report_sheet;

// Far beyond a report of seven colour spaces with their pictures.
constexpr std::size_t kLargestWorkbook = 256u << 20;

// A private folder for the library's files, removed with everything in it when done.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "tintra-report-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (path_) std::filesystem::remove_all(*path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::optional<std::filesystem::path>& path() const { return path_; }

 private:
  std::optional<std::filesystem::path> path_;
};

std::string formatDate(const std::tm& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void writeHeader(ReportSheet& sheet, const ReportHeader& header) {
  constexpr int serialRow = 2;  // row 3
  sheet.write(serialRow, kItemColumn, "Serial", SheetStyle::HeaderTitle);
  sheet.write(serialRow, kDataColumn, header.monitorId, SheetStyle::HeaderTitleValue);
  const std::pair<const char*, std::string> lines[] = {
      {"Date", formatDate(header.savedAt)},
      {"Model", header.model},
      {"Probe", header.probe},
      {"Writer", {}},
  };
  int row = serialRow + 1;
  for (const auto& [label, value] : lines) {
    sheet.write(row, kItemColumn, label, SheetStyle::HeaderLabel);
    sheet.write(row, kDataColumn, value, SheetStyle::HeaderValue);
    ++row;
  }
}

}  // namespace

// The library writes its file only when the workbook is closed, straight to the name it was
// given; it is made in a private folder and then put in place whole.
bool WriteSpreadsheetReport(const std::filesystem::path& path, const Report& report) {
  const ScratchFolder scratch;
  if (!scratch.path()) return false;
  const auto built = *scratch.path() / "report.xlsx";
  {
    auto sheet = ReportSheet::Create(built, *scratch.path());
    if (!sheet) return false;
    writeHeader(*sheet, report.header);
    for (ReportBlock* block : report.blocks) block->WriteSheet(*sheet);
    if (!sheet->save()) return false;
  }
  const FileRead workbook = ReadRegularFile(built, kLargestWorkbook);
  return !workbook.error && WriteWholeFile(path, workbook.bytes);
}

}  // namespace tintra
