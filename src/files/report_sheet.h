// The workbook of the spreadsheet report: its one sheet "Measure", the report's cell styles and
// the layout every block shares (a titled block over columns B to E, pictures in D and E).
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tintra {

// The cell styles of the report (alignment, borders, font, fill), by what they are used for.
enum class SheetStyle {
  HeaderTitle,       // "Serial": centred, boxed, Arial Black 16, light green
  HeaderTitleValue,  // the monitor ID beside it: centred, boxed, Arial Black 16, white
  HeaderLabel,       // "Date", "Model", …: centred, boxed, bold, light green
  HeaderValue,       // their values: centred, boxed, white
  BlockTitle,        // a block's title row: left, boxed, bold 12, tan
  ColumnHeading,     // a block's column headings: centred, boxed, bold, ivory
  ItemName,          // column B of a block's rows: centred, a line on the left
  ItemValue,         // columns C to E of a block's rows: lines left and right
  WrappedItemName,   // ItemName, its text wrapped within the column: long names
  WrappedItemValue,  // ItemValue, its text wrapped within the column: long results
  BlockEnd,          // the row under a block: a line on top
};
inline constexpr int kSheetStyleCount = 11;

// Columns, counted from 0 (column 1 is B), and rows, counted from 0 (row 0 is row 1 on screen).
namespace report_sheet {
inline constexpr int kItemColumn = 1;           // B: the item's name
inline constexpr int kDataColumn = 2;           // C: its value
inline constexpr int kFirstPictureColumn = 3;   // D: the gamma picture
inline constexpr int kSecondPictureColumn = 4;  // E: the chart picture
inline constexpr int kLastColumn = 4;
inline constexpr int kFirstBlockRow = 8;  // row 9: the first block, under the header
// Column widths of A to E, in characters.
inline constexpr std::array<double, 5> kColumnWidths = {2, 12, 40, 55, 55};
// A picture's size and its offset from the top-left corner of its cell, in pixels. The pictures
// are drawn at this size, so the sheet shows them unscaled.
inline constexpr int kPictureWidth = 360;
inline constexpr int kPictureHeight = 350;
inline constexpr int kPictureXOffset = 2;
inline constexpr int kPictureYOffset = 20;
}  // namespace report_sheet

class ReportSheet {
 public:
  // A workbook written to `file` by save(), with the sheet "Measure" and the report's styles;
  // the library keeps its scratch files in `scratchFolder`. Null when the library cannot make
  // the workbook or its sheet.
  static std::unique_ptr<ReportSheet> Create(const std::filesystem::path& file,
                                             const std::filesystem::path& scratchFolder);
  ~ReportSheet();
  ReportSheet(const ReportSheet&) = delete;
  ReportSheet& operator=(const ReportSheet&) = delete;

  // A text cell; an empty text gives an empty cell that keeps the style (its borders and fill).
  // Texts are UTF-8; control characters and broken sequences become '?'.
  void write(int row, int column, std::string_view text, SheetStyle style);
  // Merges the range, with `text` in its first cell and `style` on every cell.
  void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, std::string_view text,
             SheetStyle style);
  // Places a PNG picture at its own pixel size, offset by kPictureXOffset and kPictureYOffset
  // from the cell's corner (the library keeps its own copy). False when the bytes are not a
  // picture the library takes.
  bool placePicture(int row, int column, std::string_view png);
  void setColumnWidth(int column, double characters);

  // The layout blocks share. A block takes its rows from the first free one down.
  int takeRows(int count);
  // The title row: B to E merged, the title after three spaces.
  void writeBlockTitle(int row, std::string_view title);
  // Column headings from B on.
  void writeColumnHeadings(int row, std::span<const std::string_view> headings);
  // The row under a block, B to E empty with a line on top: the block's closing line.
  void writeBlockEnd(int row);

  // Writes the workbook to its file and releases it; false when the library could not.
  bool save();

 private:
  explicit ReportSheet(lxw_workbook* workbook) : workbook_(workbook) {}
  void addStyles();
  lxw_format* format(SheetStyle style) const { return formats_[static_cast<std::size_t>(style)]; }

  lxw_workbook* workbook_;
  lxw_worksheet* sheet_ = nullptr;
  std::array<lxw_format*, kSheetStyleCount> formats_{};
  int nextRow_ = report_sheet::kFirstBlockRow;
};

}  // namespace tintra
