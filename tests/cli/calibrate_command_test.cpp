/*
 * Runs the calibrate command in-process through RunCommand, with its terminal check turned off,
 * and checks what it reports: JSON fields or text rows on stdout, progress lines and errors on
 * stderr, and the exit status, which is 0 on success, 1 on a failed run or injected fault, and 2
 * on a bad argument. Simulated runs cover white rows per colour space, the gamma fit, LUT tables
 * written into the --out folder, quick and HDR tables, and refinement and verification in one run.
 * One test instead starts the CLI binary as its own process, kills it in the middle of a table,
 * and resumes from the run state and reading journal it left behind. The --fault option makes the
 * simulated meter or monitor fall silent or corrupt its writes.
 */
#include "cli/calibrate_command.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calibration/color_space_resume.h"
#include "cli/verify_command.h"
#include "files/text_lines.h"
#include "platform/text_file.h"
#include "support/cgats_reader.h"
#include "support/cli_run.h"
#include "support/cube_consumers.h"
#include "support/simulator_process.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

// Every test in this file goes through this helper, so each run sees the command as not on a
// terminal; the Outcome holds the exit status and the captured stdout and stderr.
Outcome calibrate(const std::vector<std::string>& args) {
  return RunCommand(args, NotOnATerminal(RunCalibrateCommand));
}

TEST(CalibrateCommand, JsonHoldsTheAcceptedGainsPerRowAndSpaceAndTheGamma) {
  // Two white rows over BT.709 plus the Native space always reported give four rows, listed space
  // by space and then row by row, as in the expected table below.
  const Outcome run = calibrate({"--simulate", "--white", "6500K,D-Cinema", "--spaces", "BT.709",
                                 "--gamma-steps", "16", "--target-gamma", "2.35", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["completed"].toBool());
  const QJsonArray white = json["white"].toArray();
  ASSERT_EQ(white.size(), 4);
  const char* expected[][2] = {
      {"Native", "6500K"}, {"Native", "D-Cinema"}, {"BT.709", "6500K"}, {"BT.709", "D-Cinema"}};
  for (int i = 0; i < 4; ++i) {
    const QJsonObject row = white[i].toObject();
    EXPECT_EQ(row["colorSpace"].toString().toStdString(), expected[i][0]);
    EXPECT_EQ(row["row"].toString().toStdString(), expected[i][1]);
    EXPECT_EQ(row["gains"].toArray().size(), 3);
    // Each accepted row must land within 50 of its target temperature and must have taken at least
    // one iteration of the search.
    EXPECT_LE(row["temperatureMiss"].toInt(), 50);
    EXPECT_GT(row["iterations"].toInt(), 0);
  }
  // The fitted gamma is only checked to fall between 2.0 and 2.5; it is not required to equal the
  // 2.35 target.
  EXPECT_GT(json["gamma"].toDouble(), 2.0);
  EXPECT_LT(json["gamma"].toDouble(), 2.5);
  // Progress lines on stderr name the procedure and the step.
  EXPECT_NE(run.err.find("calibrate: white "), std::string::npos);
  EXPECT_NE(run.err.find("calibrate: gamma "), std::string::npos);
}

TEST(CalibrateCommand, GammaAloneRunsWithoutWhiteRows) {
  // With "--white none" there are no white rows, but the gamma steps are still measured and
  // fitted.
  const Outcome run = calibrate({"--simulate", "--white", "none", "--gamma-steps", "16", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["white"].toArray().isEmpty());
  EXPECT_GT(json["gamma"].toDouble(), 2.0);
  EXPECT_LT(json["gamma"].toDouble(), 2.5);
  // Because there are no rows, no white progress line may appear at all.
  EXPECT_EQ(run.err.find("calibrate: white "), std::string::npos);
}

// The last white row unticked: the gamma calibration still runs and reports the panel gamma it
// fitted; the monitor it leaves re-measures at the target gamma.
TEST(CalibrateCommand, GammaRunsWhateverRowsAreTickedAndTheMonitorShowsTheTarget) {
  // Each pass is a fresh run; with --regamma the JSON gains a remeasuredGamma field, and without
  // it the key must be absent.
  for (const bool regamma : {false, true}) {
    std::vector<std::string> args = {"--simulate", "--panel",       "warm", "--white",
                                     "6500K",      "--gamma-steps", "32",   "--json"};
    if (regamma) args.push_back("--regamma");
    const Outcome run = calibrate(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_TRUE(json["completed"].toBool());
    EXPECT_EQ(json["white"].toArray().size(), 4);  // Native and the page's three colour spaces
    EXPECT_GT(json["gamma"].toDouble(), 2.0);
    EXPECT_LT(json["gamma"].toDouble(), 2.5);
    EXPECT_EQ(json.contains("remeasuredGamma"), regamma);
    if (regamma) {
      // No --target-gamma is passed here, so the 2.2 checked is the target this test expects the
      // re-measured monitor to show, within 0.05.
      EXPECT_NEAR(json["remeasuredGamma"].toDouble(), 2.2, 0.05);
    }
  }
}

TEST(CalibrateCommand, TextNamesEachSpaceAndRow) {
  // The lower-case "9300k" is accepted, and the text output spells it "9300K".
  const Outcome run = calibrate({"--simulate", "--white", "9300k", "--spaces", "EBU", "--luminance",
                                 "120", "--panel", "warm"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with a start position of 0 is a starts-with test: the text must open with the Native
  // heading followed by its indented 9300K row.
  EXPECT_EQ(run.out.rfind("Native\n  9300K ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nEBU\n  9300K "), std::string::npos) << run.out;
  // This run passes no --gamma-steps, and its text must hold no Gamma line.
  EXPECT_EQ(run.out.find("Gamma:"), std::string::npos);
}

TEST(CalibrateCommand, LutWritesTheTablesIntoTheOutputFolder) {
  TempDirectory dir;
  // --lut is given without --white; the test expects one table for the single space passed in
  // --spaces.
  const Outcome run = calibrate(
      {"--simulate", "--lut", "--spaces", "SMPTE-C", "--out", dir.path().string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["completed"].toBool());
  const QJsonArray tables = json["tables"].toArray();
  ASSERT_EQ(tables.size(), 1);
  EXPECT_EQ(tables[0].toObject()["colorSpace"].toString().toStdString(), "SMPTE-C");
  const std::string file = tables[0].toObject()["file"].toString().toStdString();
  // The table for SMPTE-C is written as SMPTE.cube, directly inside the --out folder.
  EXPECT_EQ(file, (dir.path() / "SMPTE.cube").string());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Start.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kRunStateFileName));  // the run completed
  // Nodes done of each table on stderr.
  EXPECT_NE(run.err.find("calibrate: lut SMPTE-C 1/4913\n"), std::string::npos);
  EXPECT_NE(run.err.find("calibrate: lut SMPTE-C 4913/4913\n"), std::string::npos);

  // ffmpeg and OpenColorIO read the table and map its nodes to its entries.
  std::ifstream table(file, std::ios::binary);
  std::vector<CubeRgb> entries;
  std::string line;
  // The two lines before the entries are skipped; the table has 2 header lines followed by 4913
  // lines of three numbers.
  for (int skip = 0; skip < 2; ++skip) std::getline(table, line);
  for (CubeRgb e; table >> e[0] >> e[1] >> e[2];) entries.push_back(e);
  ASSERT_EQ(entries.size(), 4913u);
  // Grid positions 0..16 per channel: the three primaries at full, mid grey, white, and one point
  // off the diagonal.
  const int nodes[][3] = {{16, 0, 0}, {0, 16, 0}, {0, 0, 16}, {8, 8, 8}, {16, 16, 16}, {3, 9, 14}};
  std::vector<CubeRgb> inputs, expected;
  for (const auto& n : nodes) {
    // A grid index becomes an input in 0..1 by dividing by 16, so 8 maps to 0.5 and 16 to 1.0.
    inputs.push_back({n[0] / 16.0, n[1] / 16.0, n[2] / 16.0});
    // In .cube order red varies fastest, so the entry index is (b·17 + g)·17 + r; for {3, 9, 14}
    // that is (238 + 9)·17 + 3 = 4202.
    expected.push_back(entries[static_cast<std::size_t>((n[2] * 17 + n[1]) * 17 + n[0])]);
  }
  const CubeConsumer consumer(dir.path(), "SMPTE.cube");
  // ffmpeg takes all inputs in one call and returns one result per input, while OpenColorIO below
  // is asked one input at a time.
  const auto viaFfmpeg = consumer.ffmpeg(inputs);
  ASSERT_TRUE(viaFfmpeg) << consumer.errors();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto viaOcio = consumer.openColorIo(inputs[i]);
    ASSERT_TRUE(viaOcio) << consumer.errors();
    for (std::size_t c = 0; c < 3; ++c) {
      // Both readers must return the table's own entry at its nodes, with ffmpeg held to 2e-6 and
      // OpenColorIO to 1e-5.
      EXPECT_NEAR((*viaFfmpeg)[i][c], expected[i][c], 2e-6) << i;
      EXPECT_NEAR((*viaOcio)[c], expected[i][c], 1e-5) << i;
    }
  }
}

// The .cube line of a table entry.
std::string cubeLine(const RunStateEntry& e) {
  char line[64];
  // Each 0..255 channel is scaled to 0..1 and printed with six decimals, so 128 becomes 0.501961,
  // matching the text written into the table.
  std::snprintf(line, sizeof line, "%1.6f %1.6f %1.6f", e[0] / 255.0, e[1] / 255.0, e[2] / 255.0);
  return line;
}

TEST(CalibrateCommand, ARunKilledInTheMiddleOfATableResumesAtItsNextNode) {
  // dir receives the table, the run state and the journal; logs is handed to SimulatorProcess.
  TempDirectory dir, logs;
  const auto statePath = dir.path() / kRunStateFileName;
  std::optional<ColorSpaceRunState> saved;
  {
    SimulatorProcess cli(
        TINTRA_CLI_PATH, logs.path(),
        {"calibrate", "--simulate", "--lut", "--spaces", "BT.709", "--out", dir.path().string()});
    // Polls every 10 ms, up to 12,000 times or about two minutes, until a saved state shows at
    // least 700 nodes accepted, and then kills the process.
    for (int tries = 0; tries < 12'000 && !(saved && saved->nextNode() >= 700); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Only a read that yields a state replaces saved, so saved always holds the latest whole
      // state seen.
      if (const auto read = ReadRunStateAt(statePath)) saved = read->state;
    }
    // SIGKILL gives the process no chance to clean up, so the folder is left exactly as the run
    // had it on disk at that moment.
    cli.signal(SIGKILL);
    EXPECT_EQ(cli.exitStatus(), -1);
  }
  // What the killed run left is whole, and no earlier than what was seen while it ran.
  ASSERT_TRUE(saved) << "no state saved";
  const auto left = ReadRunStateAt(statePath);
  ASSERT_TRUE(left && left->state) << (left ? left->problem : "no state left");
  // The state on disk may have moved on after the last poll, but it must never be older than what
  // the poll saw.
  ASSERT_GE(left->state->nextNode(), saved->nextNode());
  const ColorSpaceRunState killed = *left->state;
  // next is the first node the killed run had not yet accepted.
  const int next = killed.nextNode();

  // The killed run's journal is whole and holds every reading up to the kill: node 0 took at
  // least one, every later node a settle reading and one more.
  std::vector<std::filesystem::path> journals;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".ti3") journals.push_back(entry.path());
  ASSERT_EQ(journals.size(), 1u);
  std::string problem;
  const auto journal = ReadCgats(ReadRegularFile(journals[0], 1 << 24).bytes, problem);
  ASSERT_TRUE(journal) << problem;
  EXPECT_EQ(journal->keywords.at("DEVICE_CLASS"), "DISPLAY");
  // Node 0 took at least one reading and nodes 1..next−1 at least two each, giving at least 1 +
  // 2(next − 1) = 2·next − 1 rows; for next = 700 that is 1399.
  EXPECT_GE(journal->rows.size(), 2u * static_cast<std::size_t>(next) - 1u);

  const Outcome run = calibrate(
      {"--simulate", "--lut", "--resume", "--spaces", "BT.709", "--out", dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The first node searched is the one after the last the killed run accepted.
  auto progressLine = [](int done) {
    return "calibrate: lut BT.709 " + std::to_string(done) + "/4913\n";
  };
  // The resumed run's first progress line is next + 1, so for next = 700 it prints "701/4913" but
  // never "700/4913" or "2/4913", which shows no earlier node was searched again.
  EXPECT_NE(run.err.find(progressLine(next + 1)), std::string::npos) << run.err.substr(0, 200);
  EXPECT_EQ(run.err.find(progressLine(next)), std::string::npos) << run.err.substr(0, 200);
  EXPECT_EQ(run.err.find(progressLine(2)), std::string::npos) << run.err.substr(0, 200);
  // A run that completes removes its state file.
  EXPECT_FALSE(std::filesystem::exists(statePath));
  EXPECT_NE(run.err.find("readings journalled in"), std::string::npos);
  // The resumed run keeps the killed run's journal in place rather than deleting it.
  EXPECT_TRUE(std::filesystem::exists(journals[0]));  // the resumed run keeps its own

  const FileRead cube = ReadRegularFile(dir.path() / "BT709.cube", 1 << 20);
  const auto lines = SplitFileLines(cube.bytes);
  // Two header lines plus one line per node.
  ASSERT_EQ(lines.size(), 2u + 4913u);
  for (int node = 0; node < next; ++node) {
    // Splits the index with red fastest, the inverse of the index formula above; node 4202 gives r
    // 3, g 9, b 14.
    const int r = node % 17, g = node / 17 % 17, b = node / 289;
    if (r <= 3 && g <= 3 && b <= 3) continue;  // the dark corner is filled in at the end
    // Each node the killed run accepted must appear in the finished table exactly as it was saved
    // in the state.
    ASSERT_EQ(lines[2u + static_cast<std::size_t>(node)],
              cubeLine(killed.entries[static_cast<std::size_t>(node)]))
        << "node " << node;
  }
}

TEST(CalibrateCommand, ResumeRefusesAStateItCannotContinue) {
  TempDirectory dir;
  const auto args = std::vector<std::string>{"--simulate", "--lut", "--resume",         "--spaces",
                                             "BT.709",     "--out", dir.path().string()};
  // The folder is empty, so there is no state to resume and the run fails with status 1.
  const Outcome none = calibrate(args);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("There is no saved colour-space calibration in"), std::string::npos)
      << none.err;

  // A state naming monitor OTHER0001, while the simulated monitor reports SIM000001.
  const ColorSpaceRunState other{"OTHER0001", 0b1, 120, 2.2, 0, {{0, 0, 0}, {0, 0, 0}}};
  ASSERT_TRUE(WriteWholeFile(dir.path() / kRunStateFileName, FormatRunState(other)));
  const Outcome refused = calibrate(args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("tintra-cli calibrate: The saved colour-space calibration is of "
                             "monitor \"OTHER0001\", not of \"SIM000001\"."),
            std::string::npos)
      << refused.err;
  // Refusing the state must not delete it or change it.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / kRunStateFileName));  // left as it was
}

TEST(CalibrateCommand, QuickLutMeasuresATenthAndWritesEveryTable) {
  TempDirectory dir;
  const Outcome run = calibrate({"--simulate", "--lut", "--quick", "--spaces", "BT.709,EBU",
                                 "--panel", "warm", "--out", dir.path().string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["completed"].toBool());
  const QJsonArray tables = json["tables"].toArray();
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(tables[1].toObject()["colorSpace"].toString().toStdString(), "EBU");
  for (const char* name : {"BT709.cube", "EBU.cube"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  // Its readings are journalled like the search's.
  EXPECT_NE(run.err.find(" readings journalled in "), std::string::npos) << run.err;
  // A quick table may take at most 4913 / 10 + 50 = 541 readings.
  EXPECT_LE(json["readings"].toInt(), 4913 / 10 + 50);
  EXPECT_GT(json["seconds"].toDouble(), 0.0);
  // A quick table reports its own progress under "quick lut", not the per-node "lut" lines.
  EXPECT_NE(run.err.find("calibrate: quick lut 1/"), std::string::npos);
}

// An HDR table from the quick LUT on the HDR unit, named for what it is, then verified through
// the HDR verification: the greys of 50 cd/m² and more come out near their rounding floor.
TEST(CalibrateCommand, QuickHdrTableIsMadeAndPassesItsVerification) {
  TempDirectory dir;
  // Table making and verification are given the same unit options, so both run against the same
  // simulated set-up.
  const std::vector<std::string> unit = {"--simulate", "--panel",       "hdr",   "--panel",
                                         "warm",       "--meter-model", "CA-410"};
  // Each transfer makes one table, whose file name carries the transfer, the primaries and the
  // peak.
  for (const auto& [transfer, name, file] :
       {std::tuple{"pq", "BT.2100 PQ", "BT2100_PQ_P3D65_1000.cube"},
        std::tuple{"hlg", "BT.2100 HLG", "BT2100_HLG_P3D65_1000.cube"}}) {
    SCOPED_TRACE(transfer);
    std::vector<std::string> args = unit;
    args.insert(args.end(),
                {"--lut", "--quick", "--hdr", transfer, "--out", dir.path().string(), "--json"});
    const Outcome run = calibrate(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    const QJsonArray tables = json["tables"].toArray();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].toObject()["colorSpace"].toString().toStdString(), name);
    const auto table = dir.path() / file;
    ASSERT_TRUE(std::filesystem::exists(table));

    std::vector<std::string> check = unit;
    check.insert(check.end(), {"--hdr", transfer, "--lut", table.string(), "--json"});
    // The verify command is run in-process on the table just written, passed with --lut and the
    // same --hdr transfer.
    const Outcome verified = RunCommand(check, NotOnATerminal(RunVerifyCommand));
    const QJsonObject result =
        QJsonDocument::fromJson(QByteArray::fromStdString(verified.out)).object();
    ASSERT_TRUE(result["completed"].toBool()) << verified.err;
    double worstAboveFloor = 0.0;
    for (const auto& patch : result["patches"].toArray()) {
      const QJsonObject p = patch.toObject();
      const bool grey = p["name"].toString().startsWith("Grey");
      // Only grey patches measured at 50 cd/m² or more count toward the result; every other patch
      // is skipped.
      if (!grey || p["measured"].toObject()["Y"].toDouble() < 50.0) continue;
      worstAboveFloor =
          std::max(worstAboveFloor, p["deltaEItp"].toDouble() - p["floorItp"].toDouble());
    }
    EXPECT_LT(worstAboveFloor, 3.0);
  }
}

// One run makes the table, refines it and verifies it on the same connection; the table keeps
// the backlight it was made at, and the whole stays within the readings a calibration may take.
TEST(CalibrateCommand, QuickLutRefinedAndVerifiedInOneRun) {
  TempDirectory dir;
  const Outcome run = calibrate({"--simulate", "--lut", "--quick", "--refine", "--spaces", "BT.709",
                                 "--panel", "warm", "--out", dir.path().string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  const QJsonObject table = json["tables"].toArray()[0].toObject();
  const QJsonObject refinement = table["refinement"].toObject();
  EXPECT_TRUE(refinement["completed"].toBool());
  // The refinement must report a backlight below 100.
  EXPECT_LT(refinement["backlight"].toInt(), 100);
  const QJsonObject verification = table["verification"].toObject();
  EXPECT_EQ(verification["lut"].toString().toStdString(), (dir.path() / "BT709.cube").string());
  const QJsonObject summary = verification["summary"].toObject();
  EXPECT_TRUE(summary["pass"].toBool());
  EXPECT_LT(summary["meanDeltaE"].toDouble(), 0.4);
  // Table making and refinement together must use no more than 700 readings.
  EXPECT_LE(json["readings"].toInt() + refinement["readings"].toInt(), 700);
}

// A device that falls silent during the verification after the table fails the run, saying so.
TEST(CalibrateCommand, VerificationAfterTheTableFailsTheRunWhenTheMeterFallsSilent) {
  TempDirectory dir;
  const Outcome run =
      calibrate({"--simulate", "--lut", "--quick", "--verify", "--spaces", "BT.709", "--panel",
                 "warm", "--out", dir.path().string(), "--fault", "meter:silence@1500"});
  EXPECT_EQ(run.status, 1);
  // Although the run fails, stdout still lists the table it wrote, as its space name followed by
  // its path.
  EXPECT_EQ(run.out, "BT.709 " + (dir.path() / "BT709.cube").string() + "\n");
  EXPECT_NE(run.err.find("tintra-cli calibrate: "), std::string::npos) << run.err;
  // The verification's own progress line shows that the failure came after verification had begun.
  EXPECT_NE(run.err.find("verify: 1/"), std::string::npos) << run.err;
}

// A table run whose device falls silent fails naming the device, as the runner was told it, and
// lists no table.
TEST(CalibrateCommand, LutRunWhoseDeviceFallsSilentSaysWhich) {
  struct Case {
    const char* fault;
    const char* message;
  };
  // The same silence is injected once into the meter and once into the monitor, and each message
  // must name the device that fell silent.
  for (const Case& c :
       {Case{"meter:silence@60", "tintra-cli calibrate: the meter stopped answering"},
        Case{"monitor:silence@60", "tintra-cli calibrate: the monitor stopped answering"}}) {
    SCOPED_TRACE(c.fault);
    TempDirectory dir;
    const Outcome run = calibrate({"--simulate", "--lut", "--quick", "--spaces", "BT.709", "--out",
                                   dir.path().string(), "--fault", c.fault, "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_FALSE(json["completed"].toBool());
    EXPECT_TRUE(json["tables"].toArray().isEmpty());
  }
}

// At 400 cd/m² the panel cannot make 3200 K: the search takes it far off target. The run
// completes, says which rows were not reached and fails unless told to accept them.
TEST(CalibrateCommand, RowsNotReachedFailTheRunUnlessAccepted) {
  const std::vector<std::string> args = {"--simulate", "--white",     "3200K,6500K", "--spaces",
                                         "BT.709",     "--luminance", "400"};
  std::vector<std::string> json = args;
  json.push_back("--json");
  const Outcome run = calibrate(json);
  EXPECT_EQ(run.status, 1);
  const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(document["completed"].toBool());
  const QJsonArray white = document["white"].toArray();
  ASSERT_EQ(white.size(), 4);
  for (const auto& entry : white) {
    const QJsonObject row = entry.toObject();
    ASSERT_TRUE(row["reached"].isBool());
    // reached must be a JSON bool on every row, and true exactly on the 6500K rows.
    EXPECT_EQ(row["reached"].toBool(), row["row"].toString() == "6500K")
        << row["colorSpace"].toString().toStdString() << " " << row["row"].toString().toStdString();
  }
  // The summary names each unreached row as its space followed by its row, Native first.
  EXPECT_NE(run.err.find("white rows not reached: Native 3200K, BT.709 3200K"), std::string::npos)
      << run.err;

  std::vector<std::string> accepting = args;
  accepting.push_back("--accept-unreached");
  const Outcome accepted = calibrate(accepting);
  EXPECT_EQ(accepted.status, 0) << accepted.err;
  // The text names the spaces, then a line per row; only the 3200 K rows are marked.
  const auto lines = SplitAt(accepted.out, '\n');
  int rows = 0;
  for (const std::string_view line : lines) {
    if (line.rfind("  ", 0) != 0) continue;
    ++rows;
    EXPECT_EQ(line.find("not reached") != line.npos, line.find("3200K") != line.npos) << line;
  }
  // Two rows in each of two spaces give four indented lines.
  EXPECT_EQ(rows, 4) << accepted.out;
}

TEST(CalibrateCommand, FailuresAndFaultsEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> messages;  // the error says one of them
  };
  // Each case lists every message that may be right; the test passes when any one of them appears.
  const Case cases[] = {
      {{"--simulate", "--white", "none"}, {"Not checked any calibration taget."}},
      // Where the run is when the monitor falls silent decides who notices first: a read-back,
      // or the watch on the monitor's link between two writes.
      {{"--simulate", "--white", "6500K", "--fault", "monitor:silence@60"},
       {"the monitor does not answer", "the monitor stopped answering"}},
      {{"--simulate", "--white", "6500K", "--fault", "meter:silence@60"},
       {"the meter stopped answering"}},
      {{"--simulate", "--white", "6500K", "--spaces", "Native", "--fault",
        "monitor:corrupt-writes"},
       {"Read-back of the white gains of Native 6500K: the monitor holds ("}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.messages.front());
    const Outcome run = calibrate(c.args);
    EXPECT_EQ(run.status, 1);
    // Passes as soon as any listed message is found in stderr.
    EXPECT_TRUE(std::any_of(c.messages.begin(), c.messages.end(), [&](const std::string& m) {
      return run.err.find(m) != std::string::npos;
    })) << run.err;
  }
}

TEST(CalibrateCommand, BadArgumentsEndWithStatusTwo) {
  // Each entry is rejected as a bad argument before any measuring starts: unsupported values, an
  // option missing its value, or options given without the mode or the companion option they need.
  const std::vector<std::vector<std::string>> cases = {
      {"--simulate", "--white", "6000K"},
      {"--simulate", "--gamma-steps", "20"},
      {"--simulate", "--target-gamma", "2.4"},
      {"--simulate", "--luminance", "200"},
      {"--simulate", "--spaces", "sRGB"},
      {"--simulate", "--panel", "shiny"},
      {"--meter-model", "CA-310", "--panel", "warm", "--monitor", "/dev/null", "--meter", "x"},
      {"--simulate", "--white"},
      {"--simulate", "--colour"},
      {"--simulate", "--lut", "--white", "6500K"},
      {"--simulate", "--out", "/tmp"},
      {"--simulate", "--lut", "--out", "/nonexistent/tintra"},
      {"--simulate", "--resume"},
      {"--simulate", "--quick"},
      {"--simulate", "--lut", "--quick", "--resume"},
      {"--simulate", "--lut", "--accept-unreached"},
      {"--simulate", "--lut", "--regamma"},
      {"--simulate", "--hdr", "pq"},
      {"--simulate", "--lut", "--quick", "--hdr", "hdr10"},
      {"--simulate", "--lut", "--quick", "--hdr", "pq", "--peak", "1234"},
      {"--simulate", "--lut", "--quick", "--hdr", "pq", "--spaces", "BT.709"},
      {"--simulate", "--lut", "--quick", "--mastering", "BT.2020"},
      {"--simulate", "--verify"},
      {"--simulate", "--white", "6500K", "--refine"},
      {"--simulate", "--lut", "--quick", "--hdr", "pq", "--verify"},
  };
  for (const auto& args : cases) {
    const Outcome run = calibrate(args);
    // args[1] is printed to tell the cases apart on failure.
    EXPECT_EQ(run.status, 2) << args[1];
    // Every usage error must start with the command's prefix.
    EXPECT_EQ(run.err.rfind("tintra-cli calibrate: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace tintra::cli
