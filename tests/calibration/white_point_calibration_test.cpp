// The colour-temperature calibration alone on the simulated bench.
#include "calibration/white_point_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "calibration_bench.h"

namespace tintra {
namespace {

class ColorTemperatureRun : public CalibrationBench {
 protected:
  // The "d_u=…,d_v=…" and "dy=…,TTolerance=…" values of every accepted row, in order.
  struct Accepted {
    double du, dv, dy;
    int temperatureMiss;
  };
  std::vector<Accepted> accepted() const {
    std::vector<Accepted> rows;
    for (std::size_t i = 0; i + 1 < log.lines.size(); ++i) {
      Accepted a{};
      double duv = 0;
      if (std::sscanf(log.lines[i].c_str(), "SYS:d_u=%lf,d_v=%lf", &a.du, &a.dv) != 2) continue;
      std::sscanf(log.lines[i + 1].c_str(), "SYS:dy=%lf,TTolerance=%d,duv=%lf", &a.dy,
                  &a.temperatureMiss, &duv);
      rows.push_back(a);
    }
    return rows;
  }
  // Log lines between `first` (inclusive) and the end, that start with "CAL: ".
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
      if (l.rfind("CAL: ", 0) == 0 || l.rfind("SYS:Save", 0) == 0 || l.rfind("SYS:Set", 0) == 0 ||
          l.rfind("SYS:Calibration", 0) == 0 || l.rfind("SYS:Play", 0) == 0)
        out.push_back(l);
    return out;
  }
};

TEST_F(ColorTemperatureRun, EveryTickedRowConvergesInEachSelectedColourSpace) {
  start(kCalibrateColorTemperature);
  ASSERT_TRUE(runToEnd(3 * 3600 * 1000));
  // Rows 3200K, 5400K, 6500K, 9300K and D-Cinema in Native, BT.709, D-Cinema and BT.2020.
  const auto rows = accepted();
  ASSERT_EQ(rows.size(), 20u);
  for (const auto& row : rows) {
    EXPECT_LT(std::abs(row.du), 1.0);
    EXPECT_LT(std::abs(row.dv), 1.0);
    EXPECT_LE(std::abs(row.dy), 1.0);
    EXPECT_LE(row.temperatureMiss, 50);
  }
  EXPECT_FALSE(logged("SYS:Fail to search the color temperature!!"));
  for (const int space : {0, 1, 5, 6}) {
    for (const int row : {0, 2, 3, 5, 6}) {
      const auto& gains = data.WhiteGainTable[space][row];
      EXPECT_EQ(bench.panel().calibration().whiteGains[space][row],
                (sim::RgbGains{gains[0], gains[1], gains[2]}))
          << space << "," << row;
    }
  }
  EXPECT_EQ(ProgressCount, 0);
  EXPECT_EQ(host.shownTargets, (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(host.savePrompts, 1);
  EXPECT_TRUE(host.controlsEnabled);
  EXPECT_TRUE(loop.isTimerArmed(kAutoSaveTimer));
  EXPECT_TRUE(loop.isTimerArmed(kRequestTimer));

  // The run's frames in order: set-up, the first row, …, the close.
  const auto sent = commands();
  const std::vector<std::string> opening = {
      "CAL: Set CSC&Gamma(0)", "CAL: Set monitor ColorSpace(0)", "CAL: Draw pattern(255,255,255)",
      "CAL: Set color temperature(3200)", "CAL: Set color temperature(3200)"};
  ASSERT_GT(sent.size(), opening.size());
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 5), opening);
  const std::vector<std::string> closing = {"CAL: Set color temperature(6500)",
                                            "SYS:Calibration execution(0)", "SYS:Play monitor"};
  EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()), closing);
  // Each row's gains were read back as it was accepted: the save is followed by the close.
  EXPECT_EQ(*(sent.end() - 4), "CAL: Save eeprom");
}

TEST_F(ColorTemperatureRun, WhitesBeyondThePanelSaturateBounceOrBackOff) {
  // 400 cd/m² at backlight 80: 3200 K runs red full and the search cycles until its bouncing
  // accepts it, far off its white, which is said; 7800 K runs red and blue full, red drops back
  // to 250 and the luminance target comes down 2 cd/m² at a time until the white is found, as
  // bright as the panel makes it, which counts as reached.
  setTargetLuminance(400);
  page.colorTemperatureMask = 0;
  std::vector<AcceptedWhite> rows;
  white.onAccepted = [&rows](const AcceptedWhite& a) { rows.push_back(a); };
  const auto& list = page.controls().get<ListView>(calib::kWhiteList);
  struct Case {
    int row;
    const char* backedOff;  // the gains sent after a back-off, or none
    const char* acceptedBy;
    bool reached;
  };
  const Case cases[] = {{0, nullptr, "SYS:Bouncing(11)", false},
                        {4, "CAL: RGB gain(250,", nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    log.lines.clear();
    rows.clear();
    tickOnly({c.row});
    start(kCalibrateColorTemperature);
    ASSERT_TRUE(runToEnd(3600 * 1000));
    EXPECT_TRUE(logged("SYS:Find the color temperature!!"));
    if (c.backedOff) {
      EXPECT_GT(loggedCount(c.backedOff), 0);
    }
    if (c.acceptedBy) {
      EXPECT_TRUE(logged(c.acceptedBy));
      EXPECT_GT(loggedCount("CAL: RGB gain(255,"), 10);
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reached, c.reached);
    const std::string unreached = "SYS:Native " + targets[c.row].name + " not reached: ";
    EXPECT_EQ(loggedCount(unreached), c.reached ? 0 : 1);
    const std::string temperature = list.itemText(c.row, 4);
    EXPECT_EQ(temperature.back() == '!', !c.reached) << temperature;
  }
  EXPECT_EQ(host.failureNotices, 0);
}

TEST_F(ColorTemperatureRun, TheSearchAimsAtTheTargetsNotAtTheListCells) {
  // The list only shows the targets: cells rewritten behind the model's back move nothing.
  tickOnly({3});
  page.colorTemperatureMask = 0;
  auto& list = page.controls().get<ListView>(calib::kWhiteList);
  list.setItemText(3, 1, "0.2300(0.3500)");
  list.setItemText(3, 2, "0.4500(0.3200)");
  list.setItemText(3, 3, "  60.0");
  std::vector<AcceptedWhite> rows;
  white.onAccepted = [&rows](const AcceptedWhite& a) { rows.push_back(a); };
  start(kCalibrateColorTemperature);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  ASSERT_EQ(rows.size(), 1u);
  const ColorReading& target = targets[3].target;
  EXPECT_TRUE(rows[0].reached);
  EXPECT_NEAR(rows[0].reading.lv, target.lv, 2.0);
  EXPECT_NEAR(rows[0].reading.uPrime, target.uPrime, 0.002);
  EXPECT_NEAR(rows[0].reading.vPrime, target.vPrime, 0.002);
}

TEST_F(ColorTemperatureRun, ADarkPanelFailsWithItsGainsFull) {
  // The backlight gives out: no gains reach 120 cd/m².
  bench.panel().setBacklight(0);
  tickOnly({3});
  setup.controls().get<Button>(setup::kAudioAlarm).click();
  start(kCalibrateColorTemperature);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_TRUE(logged("SYS:Fail to search the color temperature!!"));
  EXPECT_EQ(loggedCount("SYS:cnt=6,R(255),G(255),B(255)"), 1);
  EXPECT_TRUE(logged("SYS:Calibration failed"));
  EXPECT_EQ(host.failureNotices, 1);
  EXPECT_EQ(host.savePrompts, 0);
  EXPECT_EQ(sound.events.back(), (RecordingSound::Event{kFailSound, true}));
  EXPECT_TRUE(loop.isTimerArmed(kRequestTimer));
}

TEST_F(ColorTemperatureRun, AMeterAnsweringNoiseFailsAtTheIterationLimit) {
  tickOnly({3});
  start(kCalibrateColorTemperature);
  // Readings scattered far around the target: the gains wander and never settle.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> scatter(-0.03, 0.03);
  const ColorReading& target = targets[3].target;
  ASSERT_TRUE(loop.runUntil(
      [&] {
        reading.SetFromChromaticity(target.x + scatter(random), target.y + scatter(random),
                                    120.0 * (1.0 + scatter(random) * 10));
        meterSilent = true;  // the bench keeps the reading set here
        return OperationCode == kIdle;
      },
      3 * 3600 * 1000));
  EXPECT_TRUE(logged("SYS:Max Calibriation Count(200)"));
  EXPECT_EQ(host.failureNotices, 1);
}

TEST_F(ColorTemperatureRun, ASilentMonitorLeavesTheGainsAsTheyWereKnown) {
  tickOnly({3});
  page.colorTemperatureMask = 0;
  bench.monitor().setFault(sim::MonitorFault::Silent);
  start(kCalibrateColorTemperature);
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_TRUE(
      logged("SYS:No gains in the monitor's reply; 6500K starts from R(128),G(128),B(128)."));
  EXPECT_EQ(ProgressCount, 0);
}

}  // namespace
}  // namespace tintra
