// The workbook of the spreadsheet report, over libxlsxwriter.
#include "files/report_sheet.h"

#include <xlsxwriter.h>

#include "platform/device_text.h"

namespace tintra {
namespace {

using namespace report_sheet;

constexpr const char* kSheetName = "Measure";

// Fills, from the spreadsheet format's standard 56-colour palette (index: RGB).
constexpr lxw_color_t kLightGreen = 0xCCFFCC;  // palette colour 42
constexpr lxw_color_t kTan = 0xFFCC99;         // palette colour 47
constexpr lxw_color_t kIvory = 0xFFFFCC;       // palette colour 26
// The boxed value cells are filled white: they read as plain cells beside the coloured labels.
constexpr lxw_color_t kValueFill = 0xFFFFFF;
constexpr std::uint8_t kCurrencyNumberFormat = 5;  // built-in "($#,##0_);($#,##0)"

lxw_row_t rowOf(int row) {
  return static_cast<lxw_row_t>(row);
}
lxw_col_t columnOf(int column) {
  return static_cast<lxw_col_t>(column);
}

}  // namespace

std::unique_ptr<ReportSheet> ReportSheet::Create(const std::filesystem::path& file,
                                                 const std::filesystem::path& scratchFolder) {
  std::string scratch = scratchFolder.string();
  lxw_workbook_options options{};
  options.tmpdir = scratch.data();
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) return nullptr;
  std::unique_ptr<ReportSheet> sheet(new ReportSheet(workbook));
  sheet->sheet_ = workbook_add_worksheet(workbook, kSheetName);
  if (sheet->sheet_ == nullptr) return nullptr;
  sheet->addStyles();
  for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
    sheet->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
  return sheet;
}

ReportSheet::~ReportSheet() {
  // A workbook never saved is still released; the library then writes its (scratch) file.
  if (workbook_ != nullptr) workbook_close(workbook_);
}

void ReportSheet::addStyles() {
  struct Style {
    SheetStyle style;
    lxw_format_alignments align;
    bool boxed;
    const char* fontName;  // nullptr: the default font
    double fontSize;       // 0: the default size
    bool bold;
    lxw_color_t fill;  // LXW_COLOR_UNSET: none
  };
  constexpr lxw_color_t none = LXW_COLOR_UNSET;
  const Style styles[] = {
      {SheetStyle::HeaderTitle, LXW_ALIGN_CENTER, true, "Arial Black", 16, false, kLightGreen},
      {SheetStyle::HeaderTitleValue, LXW_ALIGN_CENTER, true, "Arial Black", 16, false, kValueFill},
      {SheetStyle::HeaderLabel, LXW_ALIGN_CENTER, true, nullptr, 0, true, kLightGreen},
      {SheetStyle::HeaderValue, LXW_ALIGN_CENTER, true, nullptr, 0, false, kValueFill},
      {SheetStyle::BlockTitle, LXW_ALIGN_LEFT, true, nullptr, 12, true, kTan},
      {SheetStyle::ColumnHeading, LXW_ALIGN_CENTER, true, nullptr, 0, true, kIvory},
      {SheetStyle::ItemName, LXW_ALIGN_CENTER, false, nullptr, 0, false, none},
      {SheetStyle::ItemValue, LXW_ALIGN_NONE, false, nullptr, 0, false, none},
      {SheetStyle::WrappedItemName, LXW_ALIGN_CENTER, false, nullptr, 0, false, none},
      {SheetStyle::WrappedItemValue, LXW_ALIGN_NONE, false, nullptr, 0, false, none},
      {SheetStyle::BlockEnd, LXW_ALIGN_RIGHT, false, nullptr, 0, false, none},
  };
  for (const Style& s : styles) {
    lxw_format* f = workbook_add_format(workbook_);
    if (s.align != LXW_ALIGN_NONE) format_set_align(f, s.align);
    if (s.boxed) format_set_border(f, LXW_BORDER_THIN);
    if (s.fontName != nullptr) format_set_font_name(f, s.fontName);
    if (s.fontSize > 0) format_set_font_size(f, s.fontSize);
    if (s.bold) format_set_bold(f);
    if (s.fill != none) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, s.fill);
    }
    formats_[static_cast<std::size_t>(s.style)] = f;
  }
  for (const SheetStyle name : {SheetStyle::ItemName, SheetStyle::WrappedItemName})
    format_set_left(format(name), LXW_BORDER_THIN);
  for (const SheetStyle value : {SheetStyle::ItemValue, SheetStyle::WrappedItemValue}) {
    format_set_left(format(value), LXW_BORDER_THIN);
    format_set_right(format(value), LXW_BORDER_THIN);
    format_set_num_format_index(format(value), kCurrencyNumberFormat);
  }
  // The rows grow to the wrapped text: their height is left to the spreadsheet program.
  format_set_text_wrap(format(SheetStyle::WrappedItemName));
  format_set_text_wrap(format(SheetStyle::WrappedItemValue));
  format_set_top(format(SheetStyle::BlockEnd), LXW_BORDER_THIN);
}

void ReportSheet::write(int row, int column, std::string_view text, SheetStyle style) {
  const std::string cell = PrintableText(text);
  if (cell.empty()) {
    worksheet_write_blank(sheet_, rowOf(row), columnOf(column), format(style));
  } else {
    worksheet_write_string(sheet_, rowOf(row), columnOf(column), cell.c_str(), format(style));
  }
}

void ReportSheet::merge(int firstRow, int firstColumn, int lastRow, int lastColumn,
                        std::string_view text, SheetStyle style) {
  worksheet_merge_range(sheet_, rowOf(firstRow), columnOf(firstColumn), rowOf(lastRow),
                        columnOf(lastColumn), PrintableText(text).c_str(), format(style));
}

bool ReportSheet::placePicture(int row, int column, std::string_view png) {
  lxw_image_options options{};
  options.x_offset = kPictureXOffset;
  options.y_offset = kPictureYOffset;
  options.x_scale = 1.0;
  options.y_scale = 1.0;
  return worksheet_insert_image_buffer_opt(sheet_, rowOf(row), columnOf(column),
                                           reinterpret_cast<const unsigned char*>(png.data()),
                                           png.size(), &options) == LXW_NO_ERROR;
}

void ReportSheet::setColumnWidth(int column, double characters) {
  worksheet_set_column(sheet_, columnOf(column), columnOf(column), characters, nullptr);
}

int ReportSheet::takeRows(int count) {
  const int first = nextRow_;
  nextRow_ += count;
  return first;
}

void ReportSheet::writeBlockTitle(int row, std::string_view title) {
  merge(row, kItemColumn, row, kLastColumn, "   " + std::string(title), SheetStyle::BlockTitle);
}

void ReportSheet::writeColumnHeadings(int row, std::span<const std::string_view> headings) {
  int column = kItemColumn;
  for (std::string_view heading : headings)
    write(row, column++, heading, SheetStyle::ColumnHeading);
}

void ReportSheet::writeBlockEnd(int row) {
  for (int column = kItemColumn; column <= kLastColumn; ++column)
    write(row, column, {}, SheetStyle::BlockEnd);
}

bool ReportSheet::save() {
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  return workbook_close(workbook) == LXW_NO_ERROR;
}

}  // namespace tintra
