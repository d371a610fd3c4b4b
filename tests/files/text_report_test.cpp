// The text report: the rows of each measured colour space and the white-gain section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/report_page_fixture.h"
#include "files/text_report_writer.h"
#include "platform/text_file.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

using namespace measure;

// A colour space's block of the text: its name and its rows (name and value).
struct TextBlock {
  std::string name;
  std::vector<std::pair<std::string, std::string>> rows;
};

// The "ColorSpace : " blocks of a report's text, in order.
std::vector<TextBlock> colorSpaceBlocks(const std::string& text) {
  // A line starting with "ColorSpace : " opens a block named by the rest of that line, and an
  // empty line closes it. Inside a block each line is split at its first tab into name and value,
  // so an empty row must still hold its tab. Lines outside any block are skipped.
  std::vector<TextBlock> blocks;
  std::istringstream lines(text);
  std::string line;
  bool inBlock = false;
  while (std::getline(lines, line)) {
    if (line.rfind("ColorSpace : ", 0) == 0) {
      // Offset 13 is the length of "ColorSpace : ".
      blocks.push_back({line.substr(13), {}});
      inBlock = true;
    } else if (line.empty()) {
      inBlock = false;
    } else if (inBlock) {
      const auto tab = line.find('\t');
      EXPECT_NE(tab, std::string::npos) << line;
      blocks.back().rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  }
  return blocks;
}

class TextReport : public ReportPages {};

TEST_F(TextReport, NothingMeasuredGivesTheMonitorLineAndHeadingOnly) {
  // With nothing measured the text is a blank line, the tab-indented monitor line, a blank line
  // and the heading.
  EXPECT_EQ(FormatTextReport(report()), "\n\tMonitor ID : TX0042\n\nMeasure data\n");
}

TEST_F(TextReport, NamesTheCorrectionTheReadingsWentThrough) {
  Report corrected = report();
  corrected.header.correction = "CA-310_wide-gamut.ccmx";
  EXPECT_EQ(FormatTextReport(corrected),
            "\n\tMonitor ID : TX0042\n\tCorrection : CA-310_wide-gamut.ccmx\n\nMeasure data\n");
}

TEST_F(TextReport, RowsPerColorSpace) {
  // The table shows how blocks are chosen and sized. With the box clear, only Native (id 0) is
  // visited. With it ticked, each measured space gets a block. The last block always has 24 rows,
  // while earlier blocks carry only the rows of the kinds measured: 13 for all kinds, 8 for colour
  // only, 8 for gamma with temperatures, 7 for temperatures only.
  constexpr unsigned all = kGammaTarget | kColorTarget | kColorTemperatureTarget;
  struct Space {
    int id;
    unsigned kinds;
  };
  struct Case {
    const char* what;
    bool ticked;
    std::vector<Space> measured;
    std::vector<std::pair<std::string, int>> blocks;  // name and row count
  };
  const Case cases[] = {
      {"box clear, Native measured: one block of 24", false, {{0, all}}, {{"Native", 24}}},
      {"box clear: only Native is visited", false, {{1, all}}, {}},
      {"ticked, BT.2020 last: the others by kind",
       true,
       {{1, all}, {6, all}},
       {{"BT.709", 13}, {"BT.2020", 24}}},
      {"ticked, colour only",
       true,
       {{0, kColorTarget}, {1, kColorTarget}},
       {{"Native", 8}, {"BT.709", 24}}},
      {"ticked, gamma and temperatures",
       true,
       {{0, kGammaTarget | kColorTemperatureTarget}, {5, kGammaTarget | kColorTemperatureTarget}},
       {{"Native", 8}, {"D-Cinema", 24}}},
      {"ticked, temperatures only",
       true,
       {{3, kColorTemperatureTarget}, {4, kColorTemperatureTarget}},
       {{"EBU", 7}, {"NTSC", 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Results are cleared so that one case's measurements do not leak into the next case.
    page.ClearResults();
    tickColorSpace(c.ticked);
    for (const Space& s : c.measured) measure(s.id, s.kinds);
    const auto blocks = colorSpaceBlocks(FormatTextReport(report()));
    // The ASSERT ends the case before the loop below could index past the end of c.blocks.
    ASSERT_EQ(blocks.size(), c.blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i].name, c.blocks[i].first);
      EXPECT_EQ(static_cast<int>(blocks[i].rows.size()), c.blocks[i].second) << blocks[i].name;
    }
  }
}

TEST_F(TextReport, RowsAreTheListsTextsAndEmptyBeyondIt) {
  tickColorSpace(true);
  measure(1, kGammaTarget | kColorTarget | kColorTemperatureTarget);
  measure(6, kGammaTarget | kColorTarget | kColorTemperatureTarget);
  const auto blocks = colorSpaceBlocks(FormatTextReport(report()));
  ASSERT_EQ(blocks.size(), 2u);
  // blocks[1] is BT.2020, the last block, the one padded to 24 rows.
  const auto& rows = blocks[1].rows;
  EXPECT_EQ(rows[0].first, "Gamma");
  EXPECT_EQ(rows[0].second, "г= 2.20");
  EXPECT_EQ(rows[1].first, "Black");
  // The colour temperature value after "T:" depends on the measurement, so only the prefix is
  // compared.
  EXPECT_EQ(rows[1].second.rfind("x:0.3100 y:0.3200 Lv: 10.00 T:", 0), 0u) << rows[1].second;
  // Row 12, 9300k, is the list's last row, so the list fills rows 0 to 12.
  EXPECT_EQ(rows[12].first, "9300k");
  for (std::size_t i = 13; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], std::make_pair(std::string(), std::string()));
}

// The gain section is absent after a colour measurement alone and appears only once
// calibrateWhites has filled the white list.
TEST_F(TextReport, GainSectionOnceAWhiteCalibrationHasFilledTheList) {
  measure(0, kColorTarget);
  EXPECT_EQ(FormatTextReport(report()).find("Calibaration"), std::string::npos);
  calibrateWhites();
  const std::string text = FormatTextReport(report());
  const auto at = text.find("\nCalibaration RGB gain data\n");
  ASSERT_NE(at, std::string::npos);
  std::string expected = "\nCalibaration RGB gain data\n";
  // The seven expected rows follow from the gains the fixture's calibration produces for each row.
  // Row 0 gives R:100, G:101, B:102, and row 6 gives R:160, G:161, B:162.
  for (int row = 0; row < 7; ++row) {
    expected += whiteList().itemText(row, 0) + "\tR:" + std::to_string(100 + 10 * row) +
                ", G:" + std::to_string(101 + 10 * row) + ", B:" + std::to_string(102 + 10 * row) +
                "\n";
  }
  expected += "\nBackLight : 85\n";
  // The section runs to the end of the text, closing with a blank line and the backlight value.
  EXPECT_EQ(text.substr(at), expected);
  EXPECT_EQ(whiteList().itemText(0, 0), "3200K");

  // "Clear" of the Manual group blanks the results: no section again.
  calib.ClearWhiteResults();
  EXPECT_EQ(FormatTextReport(report()).find("Calibaration"), std::string::npos);
}

TEST_F(TextReport, FileHasCrLfLineEnds) {
  TempDirectory dir;
  measure(0, kGammaTarget);
  const auto path = dir.path() / "TX0042.txt";
  ASSERT_TRUE(WriteTextReport(path, report()));
  const FileRead file = ReadRegularFile(path, 1 << 20);
  ASSERT_FALSE(file.error);
  // The file equals the formatted text with every LF turned into CR LF, so a leading "\n" becomes
  // "\r\n" as the next check shows.
  EXPECT_EQ(file.bytes, ToCrLf(FormatTextReport(report())));
  EXPECT_EQ(file.bytes.rfind("\r\n\tMonitor ID : TX0042\r\n\r\nMeasure data\r\n", 0), 0u);
}

}  // namespace
}  // namespace tintra
