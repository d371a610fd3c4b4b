// The gamma calibration and the gamma re-measurement alone on the simulated bench.
#include "calibration/gamma_calibration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "calibration/gamma_remeasurement.h"
#include "calibration_bench.h"
#include "color/gamma_fit.h"

namespace tintra {
namespace {

class GammaRun : public CalibrationBench {
 protected:
  explicit GammaRun(sim::PanelTraits traits = {}) : CalibrationBench(traits) {}
  std::vector<std::string> linesStartingWith(const std::string& start) const {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
      if (l.rfind(start, 0) == 0) out.push_back(l);
    return out;
  }
  void expectRising(int colorSpace) {
    const auto& table = data.GammaTables[static_cast<std::size_t>(colorSpace)];
    EXPECT_EQ(table[0], 0);
    for (int j = 0; j < 255; ++j) ASSERT_LT(table[j], table[j + 1]) << colorSpace << ": " << j;
  }
};

TEST_F(GammaRun, MeasuresUploadsAndSetsTheTargetInEachColourSpace) {
  GammaStepCount = 16;
  start(kStartGammaCalibration);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  // Native, then BT.709, D-Cinema and BT.2020 (the colour-temperature selection).
  EXPECT_EQ(linesStartingWith("CAL: Set Native ColorSpace(").size(), 4u);
  const auto chunks = linesStartingWith("CAL: Gamma to Lv ");
  ASSERT_EQ(chunks.size(), 4u * 64u);
  for (std::size_t k = 0; k < chunks.size(); ++k)
    EXPECT_EQ(chunks[k].rfind("CAL: Gamma to Lv " + std::to_string(4 * (k % 64)) + " =", 0), 0u);
  for (const int space : {0, 1, 5, 6}) {
    expectRising(space);
    EXPECT_EQ(bench.panel().calibration().gammaTables[space], data.GammaTables[space]) << space;
  }
  // The greys of a 16-step ramp: 15 twice (the first reading is not used), then every 16th.
  const auto greys = linesStartingWith("CAL: Draw pattern(");
  ASSERT_EQ(greys.size(), 4u * 17u);
  EXPECT_EQ(greys[0], "CAL: Draw pattern(15,15,15)");
  EXPECT_EQ(greys[1], "CAL: Draw pattern(15,15,15)");
  EXPECT_EQ(greys[2], "CAL: Draw pattern(31,31,31)");
  EXPECT_EQ(greys[16], "CAL: Draw pattern(255,255,255)");
  EXPECT_GT(MeasuredGamma, 2.0);
  EXPECT_LT(MeasuredGamma, 2.5);
  char panelGamma[64];
  std::snprintf(panelGamma, sizeof panelGamma, "CAL: Write default panel gamma(%d, 8)",
                static_cast<int>(MeasuredGamma * 100));
  const std::vector<std::string> closing = {"CAL: Set monitor ColorSpace(1)",
                                            "CAL: Set CSC&Gamma(0)", "CAL: Set monitor gamma(14)",
                                            "CAL: Set backlight(100)", panelGamma};
  const auto n = log.lines.size();
  ASSERT_GT(n, 8u);
  EXPECT_EQ(std::vector<std::string>(log.lines.end() - 7, log.lines.end() - 2), closing);
  EXPECT_EQ(log.lines[n - 2], "SYS:Calibration execution(0)");
  EXPECT_EQ(log.lines[n - 1], "SYS:Play monitor");
  EXPECT_EQ(data.PanelGammaOffset, 8);
  EXPECT_EQ(host.savePrompts, 1);
  EXPECT_TRUE(logged("SYS:Start Gamma Calibration"));
  EXPECT_EQ(loggedCount("SYS:Start Gamma Calibration"), 1);
}

TEST_F(GammaRun, TenBitRampsDrawTenBitGreys) {
  GammaStepCount = 512;
  page.colorTemperatureMask = 0;
  start(kStartGammaCalibration);
  ASSERT_TRUE(runToEnd(3 * 3600 * 1000));
  const auto greys = linesStartingWith("CAL: Draw Gamma pattern(");
  ASSERT_EQ(greys.size(), 513u);
  EXPECT_EQ(greys[0], "CAL: Draw Gamma pattern(1)");
  EXPECT_EQ(greys[1], "CAL: Draw Gamma pattern(1)");
  EXPECT_EQ(greys[2], "CAL: Draw Gamma pattern(3)");
  EXPECT_EQ(greys[512], "CAL: Draw Gamma pattern(1023)");
  expectRising(0);
}

sim::PanelTraits traitNamed(const char* name) {
  sim::PanelTraits traits;
  sim::ApplyPanelTrait(name, traits);
  return traits;
}

class CrushedBlackGammaRun : public GammaRun {
 protected:
  CrushedBlackGammaRun() : GammaRun(traitNamed("crushed-black")) {}
};

TEST_F(CrushedBlackGammaRun, FlatDarkGreysAreRaisedOneByOneAndSaidSo) {
  GammaStepCount = 64;
  page.colorTemperatureMask = 0;
  start(kStartGammaCalibration);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_GT(linesStartingWith("CAL: Waring Mesured luminance data is Reversed(").size(), 3u);
  expectRising(0);
}

// A unit brighter than a table holds, settled so that its greys stay as they were measured.
class BrightGammaRun : public GammaRun {
 protected:
  static sim::PanelTraits brightAndWarm() {
    sim::PanelTraits traits = traitNamed("bright");
    sim::ApplyPanelTrait("warm", traits);
    return traits;
  }
  BrightGammaRun() : GammaRun(brightAndWarm()) {}

  // The gamma the monitor now gives its greys, from a 16-step ramp read off the panel.
  double shownGamma() {
    std::vector<double> levels, luminances;
    for (int k = 0; k < 16; ++k) {
      const int grey = 17 * k;
      bench.panel().drawFullField(grey, grey, grey);
      loop.runFor(3000);
      levels.push_back(grey);
      luminances.push_back(bench.panel().steadyLight().Y);
    }
    const auto fit = FitGamma(levels, luminances);
    return fit ? fit->gamma : 0.0;
  }
};

TEST_F(BrightGammaRun, TheTableIsScaledToFitAndTheGreysFollowTheTarget) {
  GammaStepCount = 32;
  page.colorTemperatureMask = 0x01;
  start(kStartGammaCalibration);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_EQ(loggedCount("SYS:Gamma table: the white of "), 2);
  for (const int space : {0, 1}) {
    EXPECT_EQ(data.GammaTables[space][255], 65535) << space;
    expectRising(space);
  }
  // The monitor ends in BT.709 aiming at 2.2 through the table uploaded for it.
  EXPECT_EQ(bench.panel().colorSpace(), 1);
  EXPECT_NEAR(shownGamma(), 2.2, 0.05);
}

TEST_F(GammaRun, RemeasurementWritesTheOffsetThatPullsTowardsTheTarget) {
  // A table measured on the cold panel, a re-measurement once it has warmed: the cell's grey
  // response has relaxed since, so the monitor's greys come out flatter than aimed.
  GammaStepCount = 16;
  page.colorTemperatureMask = 0;
  start(kStartGammaCalibration);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  loop.runFor(40 * 60 * 1000);
  log.lines.clear();
  host.savePrompts = 0;
  start(kRemeasureGamma);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  double target = 0, remeasured = 0, difference = 0;
  int step = 99;
  for (const auto& l : log.lines) {
    std::sscanf(l.c_str(), "SYS:Target Gamma = %lf", &target);
    std::sscanf(l.c_str(), "SYS:Remeasured Gamma = %lf", &remeasured);
    std::sscanf(l.c_str(), "SYS:Gamma Offset = %lf", &difference);
    std::sscanf(l.c_str(), "SYS:Gamma Offset2 = %d", &step);
  }
  EXPECT_EQ(target, 2.2);
  EXPECT_NEAR(difference, target - remeasured, 1e-6);
  EXPECT_EQ(step, GammaOffsetStep(difference));
  EXPECT_NE(step, 0);
  EXPECT_EQ(data.PanelGammaOffset, 8 + step);
  EXPECT_NEAR(MeasuredGamma, remeasured, 1e-6);
  EXPECT_EQ(bench.panel().calibration().panelGammaOffset, 8 + step);
  EXPECT_EQ(linesStartingWith("CAL: Draw pattern(").size(), 16u);
  // The ramp stays as the Measure page's gamma measurement.
  EXPECT_EQ(host.gammaLevels.size(), 16u);
  EXPECT_EQ(host.gammaLevels.back(), 255.0);
  EXPECT_EQ(host.gammaResultsShown, 1);
  EXPECT_EQ(host.savePrompts, 1);
}

}  // namespace
}  // namespace tintra
