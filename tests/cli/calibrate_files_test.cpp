// What `calibrate --lut` promises about its files: every table it lists was written, an asked-for
// journal is kept whole or the run fails, one run per folder, and a saved state it resumes from
// is the one it saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/color_space_resume.h"
#include "cli/calibrate_command.h"
#include "cli/measure_run_command.h"
#include "files/cube_file_writer.h"
#include "platform/folder_lock.h"
#include "platform/text_file.h"
#include "support/cgats_reader.h"
#include "support/cli_run.h"
#include "support/json_document.h"
#include "support/temp_directory.h"
#include "support/unwritable_file.h"

namespace tintra::cli {
namespace {

// Wraps any connected command the same way calibrate is wrapped, so the measure-run cases can
// share the journal checks.
Outcome run(ConnectedCommand command, const std::vector<std::string>& args) {
  return RunCommand(args, NotOnATerminal(command));
}

Outcome calibrate(const std::vector<std::string>& args) {
  return run(RunCalibrateCommand, args);
}

// A quick BT.709 table written into out, with JSON output; most tests here start from these
// arguments.
std::vector<std::string> quickLut(const std::filesystem::path& out) {
  return {"--simulate", "--lut", "--quick", "--spaces", "BT.709", "--out", out.string(), "--json"};
}

// Reads at most 1 << 24 bytes (16 MiB) of the file and parses them as CGATS; when the result is
// empty, problem holds the reason.
std::optional<CgatsTable> journalAt(const std::filesystem::path& path, std::string& problem) {
  return ReadCgats(ReadRegularFile(path, 1 << 24).bytes, problem);
}

// The parameter chooses how the table's path is made unwritable; TearDown restores write access to
// the folder after each case.
class UnwritableTableRun : public ::testing::TestWithParam<Unwritable> {
 protected:
  void TearDown() override { RestoreWritable(dir.path()); }
  TempDirectory dir;
};

TEST_P(UnwritableTableRun, FailsWithTheReasonAndListsNoTable) {
  const auto table = dir.path() / "BT709.cube";
  // MakeUnwritable returns a reason when the chosen shape cannot be set up here, and the case is
  // then skipped.
  if (const auto reason = MakeUnwritable(GetParam(), table)) GTEST_SKIP() << *reason;
  std::optional<FileSizeLimit> fullDisk;
  // Room for the journal and the settings, none for a table.
  if (GetParam() == Unwritable::FullDisk) fullDisk.emplace(64 * 1024);
  const Outcome outcome = calibrate(quickLut(dir.path()));
  // The size limit is lifted straight after the run, so the test's own checks are not held to it.
  fullDisk.reset();
  EXPECT_EQ(outcome.status, 1);
  // A read-only folder fails already at taking the folder lock; every other shape fails when the
  // table itself is written.
  const std::string reason = GetParam() == Unwritable::ReadOnlyFolder
                                 ? "Cannot lock the folder"
                                 : "tintra-cli calibrate: Cannot write the file " + table.string();
  EXPECT_NE(outcome.err.find(reason), std::string::npos) << outcome.err;
  if (GetParam() == Unwritable::ReadOnlyFolder) return;  // it did not start
  // The run had started, so its JSON must say it did not complete and must list no table.
  EXPECT_FALSE(ParsedJsonObject(outcome.out)["completed"].toBool());
  EXPECT_TRUE(ParsedJsonObject(outcome.out)["tables"].toArray().isEmpty()) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnwritableTableRun,
                         ::testing::Values(Unwritable::Folder, Unwritable::Fifo,
                                           Unwritable::ReadOnlyFile, Unwritable::ReadOnlyFolder,
                                           Unwritable::FullDisk),
                         [](const auto& test) { return UnwritableName(test.param); });

TEST(CalibrateFiles, AskedForJournalThatCannotBeKeptFailsTheRunAndStaysWhole) {
  struct Case {
    const char* name;
    ConnectedCommand command;
    std::vector<std::string> args;
    rlim_t room;         // bytes a file may grow to
    const char* reason;  // the run's failure, as the command tells it
  };
  TempDirectory dir;
  const auto journal = [&](const char* name) { return (dir.path() / name).string(); };
  // The limits are 8 KiB for a quick table, 256 bytes for a white run, and 1 KiB for measure-run;
  // each case gives the failure message expected for its limit.
  const Case cases[] = {
      {"calibrate, full mid-run",
       RunCalibrateCommand,
       {"--simulate", "--lut", "--quick", "--spaces", "BT.709", "--out", dir.path().string(),
        "--ti3", journal("mid.ti3")},
       8 * 1024,
       "tintra-cli calibrate: Cannot write the reading journal"},
      {"calibrate, full at the start",
       RunCalibrateCommand,
       {"--simulate", "--white", "6500K", "--spaces", "Native", "--ti3", journal("start.ti3")},
       256,
       "tintra-cli calibrate: Cannot create the reading journal"},
      {"measure-run, full mid-run",
       RunMeasureRunCommand,
       {"--simulate", "--spaces", "Native", "--ti3", journal("measure.ti3")},
       1024,
       "tintra-cli measure-run: Cannot write the reading journal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit applies only while the command runs.
    std::optional<FileSizeLimit> fullDisk(c.room);
    const Outcome outcome = run(c.command, c.args);
    fullDisk.reset();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    // The failure must pass on the system's own error text for the oversized write.
    EXPECT_NE(outcome.err.find("File too large"), std::string::npos) << outcome.err;
    // The journal path is the last argument in every case.
    const auto& file = c.args.back();
    if (!std::filesystem::exists(file)) continue;  // never created
    std::string problem;
    const auto table = journalAt(file, problem);
    ASSERT_TRUE(table) << problem;  // ends with END_DATA, no row cut short
    // Readings written before the limit was hit stay in the journal.
    EXPECT_FALSE(table->rows.empty());
  }
}

TEST(CalibrateFiles, JournalNamedEmptyOrAFolderIsABadArgument) {
  for (const ConnectedCommand command :
       {ConnectedCommand(RunCalibrateCommand), ConnectedCommand(RunMeasureRunCommand)}) {
    // An empty name and a path ending in a slash, tried with both commands, must each end with
    // status 2 and an error naming --ti3.
    for (const std::string name : {"", "/tmp/"}) {
      const Outcome outcome = run(command, {"--simulate", "--ti3", name});
      EXPECT_EQ(outcome.status, 2) << name;
      EXPECT_NE(outcome.err.find("--ti3"), std::string::npos) << outcome.err;
    }
  }
}

TEST(CalibrateFiles, JsonJournalledCountIsTheJournalsRowCount) {
  TempDirectory dir;
  const auto file = dir.path() / "run.ti3";
  auto args = quickLut(dir.path());
  args.insert(args.end(), {"--ti3", file.string()});
  const Outcome outcome = calibrate(args);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::string problem;
  const auto table = journalAt(file, problem);
  ASSERT_TRUE(table) << problem;
  // The quick LUT's warm-up and backlight readings are taken but not journalled.
  const QJsonObject json = ParsedJsonObject(outcome.out);
  // The JSON journalled count must equal the number of rows actually in the file.
  EXPECT_EQ(json["journalled"].toInt(), static_cast<int>(table->rows.size()));
  EXPECT_GT(json["readings"].toInt(), json["journalled"].toInt());
}

TEST(CalibrateFiles, SecondRunInOneFolderIsRefusedNamingTheHolder) {
  TempDirectory dir;
  // The test itself holds the folder lock, so the holder named in the refusal is this test's own
  // process ID.
  auto held = FolderLock::Acquire(dir.path());
  ASSERT_TRUE(std::holds_alternative<FolderLock>(held)) << std::get<std::string>(held);
  const Outcome refused = calibrate(quickLut(dir.path()));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(
      refused.err.find("is in use by another run (process " + std::to_string(::getpid()) + ")"),
      std::string::npos)
      << refused.err;
  // The refused run must stop before writing anything, including Start.txt.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Start.txt"));
  // Assigning a string to the variant destroys the FolderLock, which lets go of the folder.
  held = std::string();  // let go: the next run goes ahead
  EXPECT_EQ(calibrate(quickLut(dir.path())).status, 0);
}

TEST(CalibrateFiles, TemporariesOfKilledWritersAreRemovedAtTheNextRun) {
  TempDirectory dir;
  // The child exits at once; after waitpid its process ID no longer names a running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a writer that is gone
  const std::string dead = "BT709_G.cube.tmp-" + std::to_string(child) + "-42";
  const std::string alive = "BT709_B.cube.tmp-" + std::to_string(::getppid()) + "-42";
  const std::string foreign = "notes.tmp-x";
  for (const auto& name : {dead, alive, foreign}) std::ofstream(dir.path() / name) << "part";
  ASSERT_EQ(calibrate(quickLut(dir.path())).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / dead));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / alive));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / foreign));
}

// Resume arguments for a given list of spaces, with JSON output.
std::vector<std::string> resume(const std::filesystem::path& out, const std::string& spaces) {
  return {"--simulate", "--lut", "--resume", "--spaces", spaces, "--out", out.string(), "--json"};
}

TEST(CalibrateFiles, ResumeAtALaterSpaceNeedsTheEarlierTables) {
  TempDirectory dir;
  // Saved as BT.709 ended and D-Cinema began.
  const ColorSpaceRunState saved{"SIM000001", 0b10001, 120, 2.2, 4, {}};
  ASSERT_TRUE(WriteWholeFile(dir.path() / kRunStateFileName, FormatRunState(saved)));
  const Outcome refused = calibrate(resume(dir.path(), "BT.709,D-Cinema"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("but the BT.709 table it made before cannot be used"),
            std::string::npos)
      << refused.err;
  // The refused resume must not write the later space's table.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "D_CINEMA.cube"));

  // A full table of mid-grey entries, kCubeEntries long, written as the earlier space's table so
  // the resume can go on.
  const std::vector<CubeEntry> table(kCubeEntries, CubeEntry{128, 128, 128});
  ASSERT_TRUE(WriteWholeFile(dir.path() / "BT709.cube", CubeFileText(table)));
  const Outcome resumed = calibrate(resume(dir.path(), "BT.709,D-Cinema"));
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  const QJsonArray tables = ParsedJsonObject(resumed.out)["tables"].toArray();
  ASSERT_EQ(tables.size(), 2) << resumed.out;
  EXPECT_EQ(tables[0].toObject()["colorSpace"].toString().toStdString(), "BT.709");
  EXPECT_EQ(tables[1].toObject()["colorSpace"].toString().toStdString(), "D-Cinema");
}

TEST(CalibrateFiles, ResumeRefusesAHandEditedState) {
  TempDirectory dir;
  std::string text = FormatRunState({"SIM000001", 0b1, 120, 2.2, 0, {{0, 0, 0}, {9, 9, 9}}});
  // Changing one entry from "9 9 9" to "9 9 8" alters the contents without updating the checksum
  // stored in the text.
  text.replace(text.find("9 9 9"), 5, "9 9 8");
  ASSERT_TRUE(WriteWholeFile(dir.path() / kRunStateFileName, text));
  const Outcome refused = calibrate(resume(dir.path(), "BT.709"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Its checksum does not match its contents"), std::string::npos)
      << refused.err;
}

TEST(CalibrateFiles, SomethingElseAtTheStatesNameIsNamed) {
  TempDirectory dir;
  const auto state = dir.path() / kRunStateFileName;
  // Removes whatever stands at the state's name, then puts one of three non-file kinds there.
  const auto make = [&](const std::string& kind) {
    std::filesystem::remove_all(state);
    if (kind == "a folder") std::filesystem::create_directories(state / "taken");
    if (kind == "a FIFO") {
      // An ASSERT inside the lambda only returns from the lambda, not from the test.
      ASSERT_EQ(::mkfifo(state.c_str(), 0644), 0);
    }
    if (kind == "a symbolic link to nothing") std::filesystem::create_symlink("gone", state);
  };
  for (const std::string kind : {"a folder", "a FIFO", "a symbolic link to nothing"}) {
    make(kind);
    const Outcome refused = calibrate(resume(dir.path(), "BT.709"));
    EXPECT_EQ(refused.status, 1);
    // The refusal must quote the path and name the kind of thing found there.
    EXPECT_NE(refused.err.find("\"" + state.string() + "\" is " + kind + ", not a file."),
              std::string::npos)
        << refused.err;
  }
  // A run that starts over cannot save its state where a folder stands: it says so.
  make("a folder");
  const Outcome unsaved =
      calibrate({"--simulate", "--lut", "--spaces", "BT.709", "--out", dir.path().string()});
  EXPECT_EQ(unsaved.status, 0) << unsaved.err;
  EXPECT_NE(unsaved.err.find("tintra-cli calibrate: warning: Cannot save the calibration's state"),
            std::string::npos)
      << unsaved.err.substr(0, 400);
}

}  // namespace
}  // namespace tintra::cli
