// The workbook as a spreadsheet program reads it: opened by openpyxl, every cell, merge, font,
// fill, border, width and picture of the header and of each colour-space block.
#include "files/spreadsheet_report_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "files/report_page_fixture.h"
#include "support/temp_directory.h"
#include "support/workbook_dump.h"

namespace tintra {
namespace {

using namespace measure;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// The line of cell `name` ("B3"), or "" when the sheet has nothing there.
std::string cell(const std::vector<std::string>& lines, const std::string& name) {
  for (const auto& line : lines)
    if (line.rfind("cell " + name + " ", 0) == 0) return line;
  return {};
}

constexpr const char* kBoxed = "border=thin,thin,thin,thin";

class SpreadsheetReport : public ReportPages {
 protected:
  std::vector<std::string> write() {
    const auto path = dir.path() / "TX0042.xlsx";
    EXPECT_TRUE(WriteSpreadsheetReport(path, report()));
    return DumpWorkbook(path);
  }
  TempDirectory dir;
};

TEST_F(SpreadsheetReport, NothingMeasuredGivesTheHeaderBlockOnly) {
  const auto lines = write();
  EXPECT_THAT(lines, Contains("sheets Measure"));
  // A file stores a width of n characters as n plus the cell's padding of 5 pixels (0.71 of a
  // character of the default font).
  for (const char* width : {"width A 2.7109375", "width B 12.7109375", "width C 40.7109375",
                            "width D 55.7109375", "width E 55.7109375"})
    EXPECT_THAT(lines, Contains(width));
  EXPECT_THAT(cell(lines, "B3"),
              AllOf(HasSubstr("'Serial' font=Arial Black,16.0,bold=False align=center "
                              "fill=solid:FFCCFFCC"),
                    HasSubstr(kBoxed)));
  EXPECT_THAT(cell(lines, "C3"),
              AllOf(HasSubstr("'TX0042' font=Arial Black,16.0,bold=False align=center "
                              "fill=solid:FFFFFFFF"),
                    HasSubstr(kBoxed)));
  const std::array<std::pair<const char*, const char*>, 4> labels = {
      {{"4", "Date"}, {"5", "Model"}, {"6", "Probe"}, {"7", "Writer"}}};
  for (const auto& [row, label] : labels) {
    EXPECT_THAT(cell(lines, std::string("B") + row),
                AllOf(HasSubstr(std::string("'") + label + "' "),
                      HasSubstr("bold=True align=center fill=solid:FFCCFFCC"), HasSubstr(kBoxed)));
    EXPECT_THAT(cell(lines, std::string("C") + row),
                AllOf(HasSubstr("bold=False align=center fill=solid:FFFFFFFF"), HasSubstr(kBoxed)));
  }
  EXPECT_THAT(cell(lines, "C4"), HasSubstr("'12/17/2026 09:05:07'"));
  EXPECT_THAT(cell(lines, "C5"), HasSubstr("'Orvex3 X310'"));
  EXPECT_THAT(cell(lines, "C6"), HasSubstr("'CA-310'"));
  EXPECT_THAT(cell(lines, "C7"), HasSubstr(" None "));
  EXPECT_EQ(cell(lines, "B8"), "") << "no correction line without a correction";
  for (const auto& line : lines) {
    EXPECT_THAT(line, Not(HasSubstr("merge"))) << "no block";
    EXPECT_THAT(line, Not(HasSubstr("picture")));
  }
}

TEST_F(SpreadsheetReport, NamesTheCorrectionUnderTheHeader) {
  Report corrected = report();
  corrected.header.correction = "CA-310_wide-gamut.ccmx";
  const auto path = dir.path() / "corrected.xlsx";
  ASSERT_TRUE(WriteSpreadsheetReport(path, corrected));
  const auto lines = DumpWorkbook(path);
  EXPECT_THAT(cell(lines, "B8"), HasSubstr("'Correction' "));
  EXPECT_THAT(cell(lines, "C8"), HasSubstr("'CA-310_wide-gamut.ccmx' "));
}

TEST_F(SpreadsheetReport, EachMeasuredColorSpaceIsABlockWithTwoPictures) {
  // With "Color Space" clear the workbook still carries every measured colour space.
  measure(1, kGammaTarget | kColorTarget | kColorTemperatureTarget);
  measure(6, kColorTarget);
  const auto lines = write();

  for (const char* merged : {"merge B9:E9", "merge D11:D34", "merge E11:E34", "merge B37:E37",
                             "merge D39:D62", "merge E39:E62"})
    EXPECT_THAT(lines, Contains(merged));
  // Placed 2 pixels right and 20 down from the first data row's corner: rows are 20 pixels
  // high, so the anchor is the next row's top.
  for (const char* picture : {"picture D12 offset=2,0 size=360x350 png=png,360x350",
                              "picture E12 offset=2,0 size=360x350 png=png,360x350",
                              "picture D40 offset=2,0 size=360x350 png=png,360x350",
                              "picture E40 offset=2,0 size=360x350 png=png,360x350"})
    EXPECT_THAT(lines, Contains(picture));
  EXPECT_EQ(CountFacts(lines, "picture"), 4);

  EXPECT_THAT(cell(lines, "B9"),
              AllOf(HasSubstr("'   BT.709' font=Calibri,12.0,bold=True align=left "
                              "fill=solid:FFFFCC99"),
                    HasSubstr(kBoxed)));
  EXPECT_THAT(cell(lines, "B37"), HasSubstr("'   BT.2020'"));
  const std::array<std::pair<const char*, const char*>, 4> headings = {
      {{"B10", "Item"},
       {"C10", "Data"},
       {"D10", "Y Intensity vs video level(Gamma)"},
       {"E10", "CIE 1931 chart(xy Plot)"}}};
  for (const auto& [at, heading] : headings)
    EXPECT_THAT(cell(lines, at),
                AllOf(HasSubstr(std::string("'") + heading +
                                "' font=Calibri,11.0,bold=True align=center fill=solid:FFFFFFCC"),
                      HasSubstr(kBoxed)));

  // The rows: names centred with a line on the left, values between two lines.
  EXPECT_THAT(cell(lines, "B11"),
              HasSubstr("'Gamma' font=Calibri,11.0,bold=False align=center fill=none "
                        "border=thin,none,none,none"));
  EXPECT_THAT(cell(lines, "C11"),
              AllOf(HasSubstr("'г= 2.20' font=Calibri,11.0,bold=False align=general fill=none "
                              "border=thin,thin,none,none"),
                    HasSubstr("numfmt=\"$\"#,##0_);(\"$\"#,##0)")));
  EXPECT_THAT(cell(lines, "B23"), HasSubstr("'9300k'"));
  EXPECT_THAT(cell(lines, "B24"), HasSubstr("'D-Cinema'"));
  // Beyond the list the rows stay, empty, with their lines.
  for (const char* at : {"B25", "B34"})
    EXPECT_THAT(cell(lines, at), HasSubstr(" None font=Calibri,11.0,bold=False align=center "
                                           "fill=none border=thin,none,none,none"));
  EXPECT_THAT(cell(lines, "C34"), HasSubstr(" None ")) << "values column";
  EXPECT_THAT(cell(lines, "C34"), HasSubstr("border=thin,thin,none,none"));
  EXPECT_THAT(cell(lines, "D20"), HasSubstr("border=thin,thin,none,none"));
  EXPECT_THAT(cell(lines, "E34"), HasSubstr("border=thin,thin,none,none"));
  // BT.2020 had colours only: the list's gamma row is blank, its colours follow.
  EXPECT_THAT(cell(lines, "B39"), HasSubstr("'Gamma'"));
  EXPECT_THAT(cell(lines, "C39"), HasSubstr("' '"));
  EXPECT_THAT(cell(lines, "B40"), HasSubstr("'Black'"));
  EXPECT_THAT(cell(lines, "C40"), ContainsRegex("'x:0\\.3100 y:0\\.3200 Lv: 10\\.00 T: *[0-9]+'"));
  // The closing line under each block.
  for (const char* at : {"B35", "C35", "D35", "E35", "B63", "E63"})
    EXPECT_THAT(cell(lines, at),
                HasSubstr(" None font=Calibri,11.0,bold=False align=right fill=none "
                          "border=none,none,thin,none"))
        << at;
  EXPECT_EQ(cell(lines, "B36"), "") << "one empty row between blocks";
}

}  // namespace
}  // namespace tintra
