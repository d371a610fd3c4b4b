// Writing the measurement report as an Office Open XML workbook (.xlsx).
#include "files/spreadsheet_report_writer.h"

#include <cstdio>
#include <string>
#include <utility>

#include "files/report_sheet.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

using namespace report_sheet;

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
  // Only a report of corrected readings has the line, in the row left free above the blocks.
  if (!header.correction.empty()) {
    sheet.write(row, kItemColumn, "Correction", SheetStyle::HeaderLabel);
    sheet.write(row, kDataColumn, header.correction, SheetStyle::HeaderValue);
  }
}

}  // namespace

// The library writes its file only when the workbook is closed, straight to the name it was
// given: it is given a new file beside the target, which takes the target's name once whole.
bool WriteSpreadsheetReport(const std::filesystem::path& path, const Report& report) {
  return WriteWholeFileThrough(path, [&report](const std::filesystem::path& aside) {
    std::error_code error;
    // The library's own scratch files are removed as soon as it opens them.
    const auto scratch = std::filesystem::temp_directory_path(error);
    auto sheet = ReportSheet::Create(aside, error ? aside.parent_path() : scratch);
    if (!sheet) return false;
    writeHeader(*sheet, report.header);
    for (ReportBlock* block : report.blocks) block->WriteSheet(*sheet);
    return sheet->save();
  });
}

}  // namespace tintra
