// The HDR verification on the simulated bench: the probes give the display's range, every patch
// goes through the table, and a meter that falls silent ends the run clearly.
#include "measurement/hdr_verification_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/simulated_window.h"
#include "measurement/hdr_verification_texts.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

sim::PanelTraits warmPanel() {
  sim::PanelTraits traits;
  traits.coldStart = false;
  return traits;
}

// A table that passes every signal through as the panel code of the same share of full drive.
Lut3d identityTable() {
  Lut3d table;
  table.size = 2;
  for (int b = 0; b < 2; ++b)
    for (int g = 0; g < 2; ++g)
      for (int r = 0; r < 2; ++r) table.entries.push_back({double(r), double(g), double(b)});
  return table;
}

class HdrVerificationRunTest : public SimulatedWindow {
 protected:
  HdrVerificationRunTest() : SimulatedWindow(warmPanel()) {}
  void SetUp() override { connectCa310(); }

  HdrVerificationRun& run() { return window->hdrVerification(); }
  static HdrVerificationRequest request() {
    HdrVerificationRequest r;
    r.lut = identityTable();
    r.lutName = "identity.cube";
    return r;
  }
};

TEST_F(HdrVerificationRunTest, ProbesThenEveryPatchThroughTheTable) {
  ASSERT_TRUE(run().Start(request())) << logText();
  ASSERT_TRUE(loop.runUntil([this] { return !run().running(); }, 3'600'000));
  ASSERT_TRUE(run().outcome()) << logText();
  const HdrVerificationOutcome& outcome = *run().outcome();
  // The display's range is what the panel shows at black and full white: the simulated panel's
  // white of a few hundred cd/m² over a black of well under a thousandth of it.
  const LuminanceRange& display = outcome.request.intent.display;
  EXPECT_GT(display.peak, 100.0);
  EXPECT_GT(display.black, 0.0);
  EXPECT_LT(display.black, display.peak / 500.0);
  const auto patches = HdrVerificationPatches(HdrTargets(outcome.request.intent));
  ASSERT_EQ(outcome.results.size(), patches.size());
  // An identity table draws each signal as its own share of full drive.
  const HdrPatchResult& grey100 = outcome.results[13];
  EXPECT_EQ(grey100.patch.name, "Grey 100 cd/m²");
  EXPECT_EQ(grey100.drawn[1], static_cast<int>(std::lround(grey100.patch.signal[1] * 255)));
  for (const HdrPatchResult& r : outcome.results) EXPECT_GE(r.floor.deltaEItp, 0.0);
  EXPECT_EQ(window->runner().lastOutcome()->result, RunResult::Completed);
  EXPECT_NE(logText().find("HDR verification: ΔEITP mean"), std::string::npos);
}

TEST_F(HdrVerificationRunTest, AMeterFallingSilentEndsTheRunWithAClearMessage) {
  ASSERT_TRUE(run().Start(request()));
  ASSERT_TRUE(loop.runUntil([this] { return run().results().size() == 5; }, 3'600'000));
  bench.ca(sim::CaModel::Ca310).setFault(sim::MeterFault::Silence);
  ASSERT_TRUE(loop.runUntil([this] { return !run().running(); }, 600'000));
  EXPECT_NE(logText().find(std::string("SYS:") + kHdrVerifyStoppedMeterSilent), std::string::npos)
      << logText();
  EXPECT_FALSE(run().outcome());
}

// Through the whole window: the Calibration page's quick LUT makes the HDR table its HDR choice
// names, and the Measure page's HDR choice verifies it, journalling every reading.
TEST_F(HdrVerificationRunTest, PagesMakeAnHdrTableAndVerifyIt) {
  auto& calibration = window->calibrationPage().controls();
  const auto tick = [&](int id, bool ticked) {
    auto& box = calibration.get<Button>(id);
    if (box.isChecked() != ticked) box.click();
  };
  tick(calib::kColorTemperature, false);
  tick(calib::kGamma, false);
  tick(calib::kColorSpace, true);
  tick(calib::kQuickLut, true);
  calibration.get<ComboBox>(calib::kHdrTable).select(2);      // HDR HLG
  calibration.get<ComboBox>(calib::kHdrMastering).select(1);  // BT.2020
  loop.runFor(0);
  calibration.get<Button>(calib::kCalibrate).click();
  loop.runFor(0);
  ASSERT_TRUE(loop.runUntil([this] { return window->runner().state().OperationCode == kIdle; },
                            24 * 3'600'000))
      << logText();
  const auto table = window->lutFolder / "BT2100_HLG_BT2020_1000.cube";
  ASSERT_TRUE(std::filesystem::exists(table)) << logText();
  const auto& tables = window->tableRun().completedTables();
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_TRUE(tables[0].hdr);
  EXPECT_GT(tables[0].hdr->display.peak, 100.0);

  window->readingJournals().file = dir / "hdr.ti3";
  auto& measure = window->measurePage().controls();
  measure.get<ComboBox>(measure::kVerifyHdr).select(2);
  prompts.fileAnswers = {table.string()};
  auto& verify = measure.get<Button>(measure::kVerifyButton);
  verify.click();
  loop.runFor(0);
  ASSERT_TRUE(run().running()) << logText();
  EXPECT_EQ(verify.caption(), "Stop");
  ASSERT_TRUE(loop.runUntil([this] { return !run().running(); }, 3'600'000));
  EXPECT_EQ(verify.caption(), "Verify");
  ASSERT_TRUE(run().outcome()) << logText();
  const HdrIntent& intent = run().outcome()->request.intent;
  EXPECT_EQ(intent.transfer, HdrTransfer::Hlg);
  EXPECT_EQ(intent.mastering, MasteringGamut::Bt2020);
  EXPECT_EQ(run().outcome()->request.lutName, table.string());
  const std::string journal = ReadRegularFile(dir / "hdr.ti3", 1 << 20).bytes;
  const auto journalRows = std::count(journal.begin(), journal.end(), '\n');
  EXPECT_GE(journalRows, static_cast<long>(run().readingsPlanned())) << journal.substr(0, 400);
}

TEST_F(HdrVerificationRunTest, RefusedWithoutATable) {
  EXPECT_FALSE(run().Start({}));
  EXPECT_FALSE(run().running());
}

}  // namespace
}  // namespace tintra
