/*
 * Tests ReadingJournal, which keeps on disk a CGATS CTI3 table of RGB and XYZ readings that is
 * complete right after creation and after every append. Create takes a path and a creation time
 * and refuses a file that already exists. CreateIn picks a fresh name in a folder from a monitor
 * name and may name a meter correction in the header. The header keeps a fixed-size slot for the
 * brightest full-white reading, so later appends rewrite that slot in place and the data table
 * does not move.
 */
#include "files/reading_journal.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "support/cgats_reader.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// Reads at most 1 MiB (1 << 20 bytes), far more than any journal these tests write.
std::string contents(const std::filesystem::path& path) {
  return ReadRegularFile(path, 1 << 20).bytes;
}

TEST(ReadingJournal, IsAWholeCgatsFileAfterEveryReading) {
  TempDirectory dir;
  const auto path = dir.path() / "run.ti3";
  auto journal = ReadingJournal::Create(path, "Thu Dec 17 15:13:28 2026");
  ASSERT_TRUE(journal);
  std::string problem;
  // Right after Create the file already parses, with an empty data table.
  const auto empty = ReadCgats(contents(path), problem);
  ASSERT_TRUE(empty) << problem;
  EXPECT_TRUE(empty->rows.empty());

  ASSERT_TRUE(journal->append({100.0, 100.0, 100.0}, {95.047, 100.0, 108.883}));
  ASSERT_TRUE(journal->append({50.196, 0.0, 25.0}, {12.5, 6.25, 1.0}));
  EXPECT_EQ(journal->readings(), 2);
  const std::string text = contents(path);
  // Rows are numbered from 1, RGB is written with four decimals and XYZ with six, each line ends
  // in CR LF, and END_DATA follows the last row.
  EXPECT_EQ(text.substr(text.find("BEGIN_DATA\r\n")),
            "BEGIN_DATA\r\n"
            "1 100.0000 100.0000 100.0000 95.047000 100.000000 108.883000\r\n"
            "2 50.1960 0.0000 25.0000 12.500000 6.250000 1.000000\r\nEND_DATA\r\n");
  const auto table = ReadCgats(text, problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->identifier, "CTI3");
  EXPECT_EQ(table->keywords.at("DEVICE_CLASS"), "DISPLAY");
  EXPECT_EQ(table->keywords.at("COLOR_REP"), "RGB_XYZ");
  EXPECT_EQ(table->keywords.at("NORMALIZED_TO_Y_100"), "NO");
  EXPECT_EQ(table->keywords.at("CREATED"), "Thu Dec 17 15:13:28 2026");
  EXPECT_EQ(table->fields, (std::vector<std::string>{"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B",
                                                     "XYZ_X", "XYZ_Y", "XYZ_Z"}));
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[1][5], "6.250000");
}

// The white's absolute XYZ goes into the header, which stays the same size: the brightest reading
// of the full white field, never one of another patch.
TEST(ReadingJournal, HeaderHoldsTheBrightestWhite) {
  TempDirectory dir;
  const auto path = dir.path() / "white.ti3";
  auto journal = ReadingJournal::Create(path, "now");
  ASSERT_TRUE(journal);
  // The empty journal ends in END_DATA, so the size without that line is the offset where the
  // first row will start.
  const auto headerSize = contents(path).size() - std::string_view("END_DATA\r\n").size();
  std::string problem;
  auto table = ReadCgats(contents(path), problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->keywords.count("LUMINANCE_XYZ_CDM2"), 0u);

  struct Case {
    JournalRgb rgb;
    JournalXyz xyz;
    const char* white;  // the header's after this reading, or none
  };
  // Only RGB of exactly 100, 100, 100 counts as the white field, and a dimmer white keeps the
  // earlier one. The fourth case keeps the third case's values, the fifth is a red patch, and the
  // sixth is brighter and replaces them.
  const Case cases[] = {
      {{0.0, 0.0, 0.0}, {0.2, 0.21, 0.25}, nullptr},
      {{100.0, 100.0, 99.6}, {300.0, 320.0, 350.0}, nullptr},  // not the white field
      {{100.0, 100.0, 100.0}, {280.5, 295.25, 320.125}, "280.500000 295.250000 320.125000"},
      {{100.0, 100.0, 100.0}, {270.0, 290.0, 310.0}, "280.500000 295.250000 320.125000"},
      {{100.0, 0.0, 0.0}, {400.0, 500.0, 600.0}, "280.500000 295.250000 320.125000"},
      {{100.0, 100.0, 100.0},
       {12345.6, 13000.0, 14000.0},
       "12345.600000 13000.000000 14000.000000"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(journal->append(c.rgb, c.xyz));
    table = ReadCgats(contents(path), problem);
    ASSERT_TRUE(table) << problem;
    if (c.white) {
      EXPECT_EQ(table->keywords.at("LUMINANCE_XYZ_CDM2"), c.white);
    } else {
      EXPECT_EQ(table->keywords.count("LUMINANCE_XYZ_CDM2"), 0u);
    }
  }
  EXPECT_EQ(table->rows.size(), std::size(cases));
  // The white was written over its slot: the table starts where it did.
  const std::string_view dataStart = "BEGIN_DATA\r\n";
  // The data still begins at the same offset after six appends and two rewrites of the header.
  EXPECT_EQ(contents(path).find(dataStart) + dataStart.size(), headerSize);
}

TEST(ReadingJournal, NamesTheMeterCorrectionInItsHeader) {
  TempDirectory dir;
  struct Case {
    const char* correction;
    const char* named;  // the header's METER_CORRECTION, or none
  };
  // An empty correction writes no keyword, and double quotes in the name are written as
  // underscores.
  for (const Case& c : {Case{"", nullptr}, Case{"CA-310_wide-gamut.ccmx", "CA-310_wide-gamut.ccmx"},
                        Case{"odd \"name\".ccmx", "odd _name_.ccmx"}}) {
    SCOPED_TRACE(c.correction);
    auto journal = ReadingJournal::CreateIn(dir.path(), "run", c.correction);
    ASSERT_TRUE(journal);
    ASSERT_TRUE(journal->append({100.0, 100.0, 100.0}, {95.0, 100.0, 108.0}));
    std::string problem;
    const auto table = ReadCgats(contents(journal->path()), problem);
    ASSERT_TRUE(table) << problem;
    if (c.named) {
      EXPECT_EQ(table->keywords.at("METER_CORRECTION"), c.named);
    } else {
      EXPECT_EQ(table->keywords.count("METER_CORRECTION"), 0u);
    }
    EXPECT_EQ(table->rows.size(), 1u);
  }
}

TEST(ReadingJournal, NeverWritesOverAFile) {
  TempDirectory dir;
  const auto path = dir.path() / "kept.ti3";
  ASSERT_TRUE(WriteWholeFile(path, "earlier readings"));
  // Create refuses an existing path and leaves its contents untouched.
  EXPECT_FALSE(ReadingJournal::Create(path, "now"));
  EXPECT_EQ(contents(path), "earlier readings");

  // Named after the monitor and the time; a second one in the same second gets a number.
  auto first = ReadingJournal::CreateIn(dir.path(), "OX3/01");
  auto second = ReadingJournal::CreateIn(dir.path(), "OX3/01");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->path().parent_path(), dir.path());
  // The slash in the monitor name becomes an underscore, and the time follows after a further
  // underscore.
  EXPECT_EQ(first->path().filename().string().rfind("OX3_01_", 0), 0u);
  EXPECT_EQ(first->path().extension(), ".ti3");
  // Two journals created at once still get different paths.
  EXPECT_NE(first->path(), second->path());
}

}  // namespace
}  // namespace tintra
