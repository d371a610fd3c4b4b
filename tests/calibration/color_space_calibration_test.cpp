#include "calibration/color_space_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/app_ids.h"
#include "calibration/table_run_harness.h"
#include "pages/calibration_ids.h"
#include "platform/controls.h"
#include "platform/log_sink.h"
#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"
#include "support/temp_directory.h"
#include "support/unwritable_file.h"

namespace tintra {
namespace {

// The procedure's step on a closed monitor link: what it sends shows in its log lines.
class ColorSpaceSteps : public ::testing::Test {
 protected:
  ColorSpaceSteps() {
    code = kCalibrateColorSpace;
    inputs = {0x01, false, 120, 2.2, 1000, std::nullopt, 100};
  }

  std::optional<TimerRequest> step() {
    return StepColorSpace(bench.tables, search, ResumePolicy::StartOver);
  }
  // How the last run ended, as the runner was told.
  const RunOutcome& outcome() const { return *bench.runner.lastOutcome(); }
  ColorSpaceStep position() const { return ColorSpaceStep::Decode(operationStep); }
  // The run's first steps: the set-up and the readings of white and black.
  void startRun() {
    for (int n = 0; n < 3; ++n) step();
  }
  // Puts the run at node (r, g, b) of `standard`, about to evaluate search slot `slot`.
  void at(int r, int g, int b, int slot, int standard = 0) {
    bench.tables.begin();  // as the run's first step does
    operationStep = ColorSpaceStep{slot + 1, r, g, b, standard}.encode();
    search.nodeTarget =
        ShowColorSpaceEntry(list, results, static_cast<ColorStandard>(standard),
                            inputs.targetLuminance, NodeCode(r), NodeCode(g), NodeCode(b));
  }
  // A reading off the target by dx, dy and with luminance Y.
  void read(double dx, double dy, double Y) {
    reading = {};
    reading.SetFromChromaticity(search.nodeTarget.x + dx, search.nodeTarget.y + dy, Y);
  }
  void readTarget() { read(0, 0, search.nodeTarget.lv); }
  bool logged(const std::string& line) const {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
  }
  std::string lastLine() const { return log.lines.empty() ? "" : log.lines.back(); }
  // Runs until the run leaves the colour space or `limit` steps, answering every reading with
  // the node's own target.
  void runOnTarget(int limit) {
    for (int n = 0; n < limit && code == kCalibrateColorSpace; ++n) {
      const auto before = position();
      readTarget();
      step();
      if (position().standard != before.standard) return;
    }
  }
  std::uintmax_t lines(const std::string& name) const {
    std::ifstream file(dir.path() / name, std::ios::binary);
    return static_cast<std::uintmax_t>(std::count(std::istreambuf_iterator<char>(file), {}, '\n'));
  }

  VirtualEventLoop loop;
  SerialLink link;
  TempDirectory dir;
  TableRunHarness bench{loop, link, dir.path(), 2 * kCubeEntries};
  ColorSpaceSearch search;
  // The harness's parts under the names the cases use.
  RecordingLog& log = bench.log;
  ListView& list = bench.list;
  ComboBox& choice = bench.choice;
  Edit& text = bench.text;
  ColorSpaceResults& results = bench.tables.results();
  ColorSpaceInputs& inputs = bench.inputs;
  int& code = bench.runner.state().OperationCode;
  std::uint32_t& operationStep = bench.runner.state().OperationStep;
  std::int32_t& progressCount = bench.runner.state().ProgressCount;
  ColorReading& reading = bench.reading;
  int& failures = bench.failures;
  int& unlocks = bench.unlocks;
};

TEST_F(ColorSpaceSteps, StepWordKeepsItsFields) {
  const ColorSpaceStep s{201, 16, 3, 17, 5, ColorSpaceStep::Opening::Black};
  EXPECT_EQ(s.encode(), 201u | 16u << 8 | 3u << 13 | 17u << 18 | 5u << 24 | 2u << 28);
  const ColorSpaceStep back = ColorSpaceStep::Decode(s.encode());
  EXPECT_EQ(back.callCount, 201);
  EXPECT_EQ(back.red, 16);
  EXPECT_EQ(back.green, 3);
  EXPECT_EQ(back.blue, 17);
  EXPECT_EQ(back.standard, 5);
  EXPECT_EQ(back.opening, ColorSpaceStep::Opening::Black);
}

TEST_F(ColorSpaceSteps, NativeOnlyHandsOverToTheWhitePointWithoutFiles) {
  inputs.nativeOnly = true;
  const auto next = step();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->timer, kRequestTimer);
  EXPECT_EQ(next->delay, 2000);
  EXPECT_EQ(code, kCalibrateColorTemperature);
  EXPECT_EQ(operationStep, 0u);
  EXPECT_EQ(log.lines, std::vector<std::string>{"CAL: RGB Offset(0,0,0)"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ColorSpaceSteps, FirstNodeSetsUpTheRunInTheFirstTickedStandard) {
  inputs.colorSpaceMask = 0b010100;  // EBU and D-Cinema
  std::ofstream(dir.path() / kStartMarkerName) << "left over";
  const Millis start = loop.now();
  const auto next = step();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->delay, 3000);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "SYS:Start Colorspace Calibration", "CAL: Set CSC&Gamma(1)",
                           "CAL: Set monitor ColorSpace(1)", "CAL: Set monitor ColorSpace(0)",
                           "CAL: RGB gain(255,255,255)", "CAL: Draw pattern(255,255,255)"}));
  EXPECT_EQ(loop.now() - start, 4000 + 3000 + 2000 + 200 + 200);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / kStartMarkerName), 0u);
  EXPECT_EQ(position().standard, 2);
  EXPECT_EQ(position().opening, ColorSpaceStep::Opening::White);
  EXPECT_EQ(position().callCount, 0);
  EXPECT_EQ(choice.selection(), 2);
  EXPECT_EQ(list.itemText(0, 1), "0.0000");  // black has no chromaticity
  EXPECT_EQ(list.itemText(0, 4), "");

  // White read, then black, in the same state; then the first node's search starts from black.
  for (const auto opening : {ColorSpaceStep::Opening::Black, ColorSpaceStep::Opening::None}) {
    const auto after = step();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->delay, 3000);
    EXPECT_EQ(lastLine(), "CAL: Draw pattern(0,0,0)");
    EXPECT_EQ(position().opening, opening);
  }
  EXPECT_EQ(position().callCount, 1);
  EXPECT_EQ(position().node(), 0);
  EXPECT_EQ(position().standard, 2);
  EXPECT_EQ(log.lines.size(), 8u);
}

TEST_F(ColorSpaceSteps, StartMarkerThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_directories(dir.path() / kStartMarkerName / "taken");
  EXPECT_FALSE(step());
  const std::string message = "Cannot write the file " + (dir.path() / kStartMarkerName).string();
  EXPECT_TRUE(logged("SYS:" + message));
  EXPECT_EQ(outcome().failure, FailureKind::FileNotWritten);
  EXPECT_EQ(outcome().reason, message);
  EXPECT_EQ(failures, 1);
}

TEST_F(ColorSpaceSteps, DarkNodesAreStoredBlackAtTheirFirstReading) {
  startRun();
  read(0.05, 0.05, 9.0);  // far off, yet black by rule
  const auto next = step();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->delay, 2000);
  EXPECT_EQ(search.lut[0], (LutTriple{0, 0, 0}));
  EXPECT_EQ(position().red, 1);
  EXPECT_EQ(position().callCount, 0);
  EXPECT_EQ(progressCount, 1);
  EXPECT_EQ(text.text(), "  0%");
  // Node (1, 0, 0): set-up draws the previous entry, the settle reading is not evaluated.
  step();
  EXPECT_TRUE(logged("SYS:Current Color(16,0,0)"));
  EXPECT_EQ(lastLine(), "CAL: Draw pattern(0,0,0)");
  read(0.05, 0.05, 9.0);
  EXPECT_EQ(step()->delay, 2000);
  EXPECT_EQ(position().callCount, 2);
  EXPECT_EQ(progressCount, 1);
  step();
  EXPECT_EQ(position().red, 2);
  EXPECT_EQ(progressCount, 2);
}

TEST_F(ColorSpaceSteps, ReachedTargetIsAcceptedAndMissedOneMovesThePatch) {
  at(8, 8, 8, 1);
  search.nodeGains[1] = {120, 121, 122};
  readTarget();
  ASSERT_TRUE(step());
  EXPECT_EQ(search.lut[static_cast<std::size_t>(NodeNumber(8, 8, 8))], (LutTriple{120, 121, 122}));
  EXPECT_EQ(search.previousNodeGains, (LutTriple{120, 121, 122}));
  EXPECT_EQ(results.entries[0][0].rgb, (LutTriple{120, 121, 122}));
  EXPECT_EQ(list.itemText(0, 8), "120");

  // Too bright by ΔY = -10 (√Y − √Yt) = -1: every channel goes down by 1.3, truncated.
  at(9, 8, 8, 1);
  search.nodeGains[1] = {120, 121, 122};
  const double Yt = search.nodeTarget.lv;
  const double Y = std::pow(std::sqrt(Yt) + 0.1, 2);
  read(0, 0, Y);
  const auto next = step();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->delay, 1000);  // the measurement delay
  EXPECT_EQ(search.nodeGains[2], (LutTriple{118, 119, 120}));
  EXPECT_EQ(lastLine(), "CAL: Draw pattern(118,119,120)");
  EXPECT_EQ(position().callCount, 3);
  EXPECT_EQ(position().red, 9);
}

struct FactorCase {
  const char* name;
  int r, g, b;
  double Y;
  int ka;  // the factor of the red increment for a red-dominant node
};

TEST_F(ColorSpaceSteps, StepFactorsFollowLuminanceAndNodeDepth) {
  const FactorCase cases[] = {
      {"bright node at 20.0 is gentle", 12, 8, 8, 20.0, 200},
      {"bright node at 20.5 is bold", 12, 8, 8, 20.5, 400},
      {"dim node, 10.0", 7, 6, 6, 10.0, 133},
      {"dim node, 30.0", 7, 6, 6, 30.0, 200},
      {"deep shadow halves", 7, 6, 6, 1.5, 66},
  };
  for (const auto& c : cases) {
    at(c.r, c.g, c.b, 4);
    search.nodeGains[4] = {100, 100, 100};
    search.nodeTarget.SetFromChromaticity(0.30, 0.32, c.Y);  // no luminance error
    read(-0.01, 0, c.Y);
    step();
    // R' = 100 + Ka × 0.01 + 0.3, truncated.
    EXPECT_EQ(search.nodeGains[5][0], static_cast<int>(100 + c.ka * 0.01 + 0.3)) << c.name;
  }
}

TEST_F(ColorSpaceSteps, UnreachableTargetIsAcceptedWhenThePatchStopsAtFullDrive) {
  at(16, 16, 16, 1);
  search.nodeGains[1] = {250, 250, 250};
  const double dim = search.nodeTarget.lv / 2;  // the panel cannot get brighter than this
  for (int n = 0; n < 20 && position().red == 16; ++n) {
    read(0, 0, dim);
    step();
  }
  EXPECT_TRUE(logged("SYS:Not enough space!!"));
  EXPECT_EQ(search.lut[kCubeEntries - 1], (LutTriple{255, 255, 255}));
  EXPECT_EQ(code, kIdle);  // it was the last node: the table is complete
  ASSERT_EQ(bench.tables.completedTables().size(), 1u);
  EXPECT_EQ(bench.tables.completedTables()[0].nodesOutOfReach, 1);
}

TEST_F(ColorSpaceSteps, PatchStuckBelowFullDriveIsAcceptedWithoutComplaint) {
  at(10, 8, 8, 5);
  search.nodeGains[3] = search.nodeGains[4] = {99, 98, 97};
  search.nodeGains[5] = {100, 99, 98};
  read(0, 0, std::pow(std::sqrt(search.nodeTarget.lv) + 0.06, 2));  // -0.9 each
  step();
  EXPECT_FALSE(logged("SYS:Not enough space!!"));
  EXPECT_EQ(position().red, 10);
  read(0.2, 0.2, 1000.0);  // the next reading is accepted whatever it says
  step();
  EXPECT_EQ(position().red, 11);
  EXPECT_EQ(search.lut[static_cast<std::size_t>(NodeNumber(10, 8, 8))], (LutTriple{99, 98, 97}));
}

TEST_F(ColorSpaceSteps, OscillationAndLongSearchesAcceptTheNextReading) {
  struct Case {
    const char* name;
    int slot;
    int earlierRepeats;
  };
  for (const Case& c : {Case{"six repetitions", 20, 6}, Case{"five repetitions", 20, 5},
                        Case{"step 101", 101, 0}, Case{"step 100", 100, 0}}) {
    at(10, 8, 8, c.slot);
    for (int j = 0; j < c.slot; ++j) search.nodeGains[static_cast<std::size_t>(j)] = {j, 0, 0};
    const LutTriple repeated = {50, 60, 70};
    for (int j = 0; j < c.earlierRepeats; ++j)
      search.nodeGains[static_cast<std::size_t>(2 * j)] = repeated;
    search.nodeGains[static_cast<std::size_t>(c.slot)] = repeated;
    read(0, 0, std::pow(std::sqrt(search.nodeTarget.lv) + 0.3, 2));
    step();
    const bool expectAccepted = c.earlierRepeats > 5 || c.slot > 100;
    EXPECT_EQ(search.nodeAccepted, expectAccepted) << c.name;
    EXPECT_EQ(position().red, 10) << c.name;  // this reading itself is not accepted
    search.nodeAccepted = false;
  }
}

TEST_F(ColorSpaceSteps, TwoHundredStepsOnANodeFailTheRun) {
  at(10, 8, 8, 199);
  search.nodeGains[199] = {100, 100, 100};
  read(0.05, 0.05, 1.0);
  ASSERT_TRUE(step());
  EXPECT_EQ(failures, 0);
  read(0.05, 0.05, 1.0);
  EXPECT_FALSE(step());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(lastLine(), "SYS:Fail to search!!");
  EXPECT_EQ(outcome().failure, FailureKind::TargetNotReached);
  EXPECT_EQ(outcome().reason, "Fail to search!!");
}

TEST_F(ColorSpaceSteps, SnapshotsGrowByRowsAndPlanesAndTheRunGoesOnToTheNextStandard) {
  inputs.colorSpaceMask = 0b000011;  // BT.709 and SMPTE-C
  runOnTarget(3 * 17 + 1);           // node 0 takes two calls, the others three each
  ASSERT_EQ(position().green, 1);
  EXPECT_EQ(lines("BT709_G.cube"), 2u + 17u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "BT709_B.cube"));

  while (position().blue == 0) runOnTarget(1);
  EXPECT_EQ(lines("BT709_G.cube"), 2u + 289u);  // the plane's last row makes it whole
  EXPECT_EQ(lines("BT709_B.cube"), 2u + 289u);

  runOnTarget(20 * kCubeEntries);
  EXPECT_EQ(position().standard, 1);
  EXPECT_EQ(position().callCount, 0);
  EXPECT_EQ(lines("BT709.cube"), 2u + kCubeEntries);
  EXPECT_EQ(lines("BT709_G.cube"), 2u + kCubeEntries);
  EXPECT_EQ(progressCount, kCubeEntries);

  // The second standard starts at node 0 without setting the monitor up again.
  log.lines.clear();
  readTarget();
  step();
  EXPECT_FALSE(logged("CAL: Set CSC&Gamma(1)"));
  EXPECT_TRUE(logged("CAL: Set monitor ColorSpace(0)"));
  runOnTarget(20 * kCubeEntries);
  EXPECT_EQ(code, kIdle);
  EXPECT_EQ(lines("SMPTE.cube"), 2u + kCubeEntries);
  EXPECT_TRUE(logged("CAL: RGB Offset(0,0,0)"));
  EXPECT_TRUE(logged("CAL: Set monitor gamma(14)"));
  EXPECT_EQ(text.text(), "Ready..");
  EXPECT_EQ(progressCount, 0);
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(outcome().completed());
  const auto& tables = bench.tables.completedTables();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].standard, ColorStandard::SmpteC);
  EXPECT_EQ(tables[1].file, dir.path() / "SMPTE.cube");
}

TEST_F(ColorSpaceSteps, DarkCornerIsFilledWhenTheTableIsComplete) {
  for (auto& entry : search.lut) entry = {9, 9, 9};
  search.lut[static_cast<std::size_t>(NodeNumber(4, 4, 4))] = {200, 120, 60};
  at(16, 16, 16, 1);
  search.nodeGains[1] = {250, 251, 252};
  readTarget();
  step();
  EXPECT_EQ(code, kIdle);
  std::ifstream file(dir.path() / "BT709.cube", std::ios::binary);
  std::vector<std::string> entries;
  for (std::string line; std::getline(file, line);) entries.push_back(line);
  ASSERT_EQ(entries.size(), 2u + kCubeEntries);
  auto entryOf = [&](int r, int g, int b) {
    return entries[2 + static_cast<std::size_t>(NodeNumber(r, g, b))];
  };
  EXPECT_EQ(entryOf(0, 0, 0), "0.000000 0.000000 0.000000\r");
  EXPECT_EQ(entryOf(3, 2, 1), "0.588235 0.235294 0.058824\r");  // 150, 60, 15
  EXPECT_EQ(entryOf(3, 3, 3), "0.588235 0.352941 0.176471\r");  // 150, 90, 45
  EXPECT_EQ(entryOf(4, 4, 4), "0.784314 0.470588 0.235294\r");  // kept as measured
  EXPECT_EQ(entryOf(4, 3, 3), "0.035294 0.035294 0.035294\r");
  EXPECT_EQ(entryOf(16, 16, 16), "0.980392 0.984314 0.988235\r");
}

// Whatever keeps the finished table from being written, the run fails naming it, and no half
// file or stray temporary is left.
class UnwritableTable : public ColorSpaceSteps, public ::testing::WithParamInterface<Unwritable> {
 protected:
  void TearDown() override { RestoreWritable(dir.path()); }
  void expectFailedNaming(const std::filesystem::path& file) {
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(outcome().failure, FailureKind::FileNotWritten);
    EXPECT_EQ(outcome().reason, "Cannot write the file " + file.string());
    EXPECT_TRUE(logged("SYS:Cannot write the file " + file.string()));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
};

TEST_P(UnwritableTable, FailsTheRunAndSaysWhichFile) {
  const auto table = dir.path() / "BT709.cube";
  if (const auto reason = MakeUnwritable(GetParam(), table)) GTEST_SKIP() << *reason;
  at(16, 16, 16, 1);
  search.nodeGains[1] = {250, 251, 252};
  readTarget();
  std::optional<FileSizeLimit> fullDisk;
  if (GetParam() == Unwritable::FullDisk) fullDisk.emplace(kFullDiskBytes);
  const auto next = step();
  fullDisk.reset();
  EXPECT_FALSE(next);
  // On a full disk the whole-table snapshots written just before it fail first.
  expectFailedNaming(GetParam() == Unwritable::FullDisk ? dir.path() / "BT709_G.cube" : table);
  if (GetParam() == Unwritable::ReadOnlyFile) {
    std::ifstream old(table, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), kOldFileText);
  } else if (GetParam() != Unwritable::Folder && GetParam() != Unwritable::Fifo) {
    EXPECT_FALSE(std::filesystem::exists(table));
  }
}

TEST_P(UnwritableTable, SnapshotFailsTheRunAtOnce) {
  const auto snapshot = dir.path() / "BT709_G.cube";
  if (const auto reason = MakeUnwritable(GetParam(), snapshot)) GTEST_SKIP() << *reason;
  at(16, 0, 0, 1);  // the row's last node: the snapshot follows its acceptance
  readTarget();
  std::optional<FileSizeLimit> fullDisk;
  if (GetParam() == Unwritable::FullDisk) fullDisk.emplace(kFullDiskBytes);
  const auto next = step();
  fullDisk.reset();
  EXPECT_FALSE(next);
  expectFailedNaming(snapshot);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnwritableTable,
                         ::testing::Values(Unwritable::Folder, Unwritable::Fifo,
                                           Unwritable::ReadOnlyFile, Unwritable::ReadOnlyFolder,
                                           Unwritable::FullDisk),
                         [](const auto& test) { return UnwritableName(test.param); });

}  // namespace
}  // namespace tintra
