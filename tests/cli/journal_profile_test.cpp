// The reading journals as colour-management tools use them: ArgyllCMS makes a display profile
// from a run's .ti3 that fits its readings and knows the display's luminance.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/quick_lut/patch_plan.h"
#include "cli/calibrate_command.h"
#include "cli/measure_run_command.h"
#include "files/ccmx_file.h"
#include "platform/text_file.h"
#include "support/cgats_reader.h"
#include "support/cli_run.h"
#include "support/colour_profiler.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

int runCommand(ConnectedCommand command, const std::vector<std::string>& args, std::string& err) {
  const Outcome run = RunCommand(args, NotOnATerminal(command));
  err = run.err;
  return run.status;
}

// The journal's white luminance, from its LUMINANCE_XYZ_CDM2.
double journalWhiteY(const std::filesystem::path& journal) {
  std::string problem;
  const auto table = ReadCgats(ReadRegularFile(journal, 1 << 24).bytes, problem);
  if (!table) return 0.0;
  std::istringstream values(table->keywords.at("LUMINANCE_XYZ_CDM2"));
  double X = 0, Y = 0;
  values >> X >> Y;
  return Y;
}

TEST(JournalProfile, QuickLutJournalMakesAProfileWithTheDisplaysLuminance) {
  if (!ColourProfiler::Installed()) GTEST_SKIP() << "ArgyllCMS is not installed";
  TempDirectory dir;
  std::string err;
  ASSERT_EQ(runCommand(RunCalibrateCommand,
                       {"--simulate", "--lut", "--quick", "--spaces", "BT.709", "--out",
                        dir.path().string(), "--ti3", (dir.path() / "quick.ti3").string()},
                       err),
            0)
      << err;
  const ColourProfiler profiler(dir.path(), "quick");
  ASSERT_TRUE(profiler.makeProfile()) << profiler.said();
  const auto luminance = profiler.luminance();
  ASSERT_TRUE(luminance) << profiler.said();
  // colprof scales the white it fits to the journal's; a panel this bright is a few hundred.
  const double white = journalWhiteY(dir.path() / "quick.ti3");
  EXPECT_GT(white, 100.0);
  EXPECT_NEAR(*luminance, white, 0.02 * white);
  const auto error = profiler.averageError();
  ASSERT_TRUE(error) << profiler.said();
  EXPECT_LT(*error, 1.0);
}

// The quick LUT journals the plan it reads at the backlight chosen for its tables and the table's
// white it checks; its warm-up and the whites read at the levels it tried are left out.
TEST(JournalProfile, QuickLutJournalsOnlyWhatItReadsAtTheTablesBacklight) {
  TempDirectory dir;
  const auto journal = dir.path() / "quick.ti3";
  std::string err;
  ASSERT_EQ(runCommand(RunCalibrateCommand,
                       {"--simulate", "--lut", "--quick", "--spaces", "BT.709", "--out",
                        dir.path().string(), "--ti3", journal.string()},
                       err),
            0)
      << err;
  std::string problem;
  const auto table = ReadCgats(ReadRegularFile(journal, 1 << 24).bytes, problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->rows.size(), QuickLutPlan().size() + 1);
  // The simulated panel shows several hundred cd/m² at full backlight; the tables' level brings
  // its white just above the 120 cd/m² aimed at.
  for (const auto& row : table->rows) {
    if (std::vector(row.begin() + 1, row.begin() + 4) != std::vector<std::string>(3, "100.0000"))
      continue;
    EXPECT_GT(std::stod(row[5]), 120.0);
    EXPECT_LT(std::stod(row[5]), 140.0);
  }
}

// The search reads the full white and black first, in the state it measures every node in, so
// even a run cut short leaves a journal a profile can be made from.
TEST(JournalProfile, FullSearchJournalOpensWithTheWhiteAndBlack) {
  TempDirectory dir;
  const auto journal = dir.path() / "search.ti3";
  std::string err;
  ASSERT_EQ(runCommand(RunCalibrateCommand,
                       {"--simulate", "--lut", "--spaces", "BT.709", "--out", dir.path().string(),
                        "--ti3", journal.string(), "--fault", "meter:silence@900"},
                       err),
            1)
      << err;
  std::string problem;
  const auto table = ReadCgats(ReadRegularFile(journal, 1 << 24).bytes, problem);
  ASSERT_TRUE(table) << problem;
  ASSERT_GT(table->rows.size(), 10u);
  const std::vector<std::string> white = {"100.0000", "100.0000", "100.0000"};
  const std::vector<std::string> black = {"0.0000", "0.0000", "0.0000"};
  EXPECT_EQ(std::vector(table->rows[0].begin() + 1, table->rows[0].begin() + 4), white);
  EXPECT_EQ(std::vector(table->rows[1].begin() + 1, table->rows[1].begin() + 4), black);
  EXPECT_GT(std::stod(table->rows[0][5]), 100.0);
  EXPECT_LT(std::stod(table->rows[1][5]), 1.0);
  EXPECT_DOUBLE_EQ(journalWhiteY(journal), std::stod(table->rows[0][5]));

  if (!ColourProfiler::Installed()) GTEST_SKIP() << "ArgyllCMS is not installed";
  const ColourProfiler profiler(dir.path(), "search");
  ASSERT_TRUE(profiler.makeProfile()) << profiler.said();
  EXPECT_TRUE(profiler.luminance()) << profiler.said();
}

// A measurement run over a native and an emulated colour space journals each apart, and each
// journal makes a profile that fits its readings.
TEST(JournalProfile, MeasureRunJournalsProfileEachColorSpace) {
  if (!ColourProfiler::Installed()) GTEST_SKIP() << "ArgyllCMS is not installed";
  TempDirectory dir;
  std::string err;
  ASSERT_EQ(runCommand(RunMeasureRunCommand,
                       {"--simulate", "--spaces", "Native,BT.709", "--ti3",
                        (dir.path() / "run.ti3").string()},
                       err),
            0)
      << err;
  for (const char* stem : {"run_Native", "run_BT709"}) {
    const ColourProfiler profiler(dir.path(), stem);
    ASSERT_TRUE(profiler.makeProfile()) << stem << ": " << profiler.said();
    const auto error = profiler.averageError();
    ASSERT_TRUE(error) << stem << ": " << profiler.said();
    EXPECT_LT(*error, 1.0) << stem;
  }
}

// Readings through a meter correction: the journal names it, and ArgyllCMS takes the journal as
// it takes any other.
TEST(JournalProfile, CorrectedJournalNamesItsCorrectionAndStillProfiles) {
  if (!ColourProfiler::Installed()) GTEST_SKIP() << "ArgyllCMS is not installed";
  TempDirectory dir;
  CcmxFile matrix;
  matrix.description = "near the identity";
  matrix.instrument = "CA-310";
  matrix.display = "standard";
  matrix.reference = "JETI";
  matrix.matrix = {{{1.01, 0.005, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.01, 0.98}}};
  const auto ccmx = dir.path() / "CA-310_standard.ccmx";
  ASSERT_TRUE(WriteCcmxFile(ccmx, matrix));
  std::string err;
  ASSERT_EQ(runCommand(RunMeasureRunCommand,
                       {"--simulate", "--spaces", "Native", "--correction", ccmx.string(), "--ti3",
                        (dir.path() / "run.ti3").string()},
                       err),
            0)
      << err;
  std::string problem;
  const auto table = ReadCgats(ReadRegularFile(dir.path() / "run.ti3", 1 << 24).bytes, problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->keywords.at("METER_CORRECTION"), "CA-310_standard.ccmx");
  const ColourProfiler profiler(dir.path(), "run");
  ASSERT_TRUE(profiler.makeProfile()) << profiler.said();
  const auto error = profiler.averageError();
  ASSERT_TRUE(error) << profiler.said();
  EXPECT_LT(*error, 1.0);
}

}  // namespace
}  // namespace tintra::cli
