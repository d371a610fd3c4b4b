// Whole calibration runs through the window on the simulated bench, as the Calibration page's
// "Calibrate" button starts them: the white point of every ticked row in each selected colour
// space, then the gamma, then the auto-save prompt; and a run that fails.
#include <gtest/gtest.h>

#include "settings/calibration_ids.h"
#include "settings/setup_ids.h"
#include "simulated_window.h"

namespace tintra {
namespace {

using namespace main_window;

class CalibrationRun : public SimulatedWindow {
 protected:
  void SetUp() override {
    connectCa310();
    window->setupPage().controls().get<Button>(setup::kAudioAlarm).click();
  }
  ControlSet& page() { return window->calibrationPage().controls(); }
  void clickCalibrate() {
    page().get<Button>(calib::kCalibrate).click();
    loop.runFor(0);
  }
  bool runToEnd(Millis limit) {
    return loop.runUntil([this] { return window->OperationCode == kIdle; }, limit);
  }
  std::size_t find(const std::string& line, std::size_t from = 0) const {
    return logText().find(line, from);
  }
};

TEST_F(CalibrationRun, WhitePointThenGammaEndsWithTheAutoSavePrompt) {
  page().get<Button>(calib::kGamma).click();
  clickCalibrate();
  ASSERT_EQ(window->OperationCode, kCalibrateColorTemperature);
  ASSERT_TRUE(runToEnd(4 * 3600 * 1000));
  // In order: the start, the white rows, the hand-over to gamma, the uploads, the close.
  std::size_t at = 0;
  for (const char* line :
       {"CAL: Calibration execution(1)", "SYS:Start Color temperature Calibration",
        "SYS:Find the color temperature!!", "CAL: Save eeprom", "SYS:Start Gamma Calibration",
        "CAL: Gamma to Lv 252", "CAL: Set monitor gamma(14)", "CAL: Write default panel gamma(",
        "SYS:Calibration execution(0)", "SYS:Play monitor"}) {
    at = find(line, at);
    ASSERT_NE(at, std::string::npos) << line;
  }
  EXPECT_EQ(find("SYS:Fail"), std::string::npos);
  ASSERT_NE(window->savePrompt(), nullptr);
  EXPECT_TRUE(window->savePrompt()->isShown());
  EXPECT_EQ(sound.events.back(), (RecordingSound::Event{kSuccessSound, true}));
  EXPECT_EQ(page().get<Edit>(calib::kProgressText).text(), "Ready..");
  EXPECT_TRUE(page().get<Button>(calib::kCalibrate).isEnabled());
  // The countdown saves the gains in the monitor's EEPROM (its ticks wait out the meter's sleeps).
  ASSERT_TRUE(loop.runUntil([this] { return !window->savePrompt()->isShown(); }, 60'000));
  const auto& cal = bench.panel().calibration();
  const auto& data = window->calibrationPage().calibrationData;
  EXPECT_EQ(cal.whiteGains[0][3],
            (sim::RgbGains{data.WhiteGainTable[0][3][0], data.WhiteGainTable[0][3][1],
                           data.WhiteGainTable[0][3][2]}));
  EXPECT_EQ(cal.gammaTables[0], data.GammaTables[0]);
}

// A monitor that does not keep the gains as they were sent is found when they are read back
// as the row is accepted: the run fails instead of offering to save.
TEST_F(CalibrationRun, GainsTheMonitorDidNotKeepFailTheRun) {
  auto& rows = page().get<ListView>(calib::kWhiteList);
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.isRowChecked(row) != (row == 3)) rows.toggleRow(row);
  for (const int box : calib::kColorTemperatureBoxes)
    if (page().get<Button>(box).isChecked()) page().get<Button>(box).click();
  bench.monitor().setFault(sim::MonitorFault::CorruptWrites);
  clickCalibrate();
  ASSERT_TRUE(runToEnd(3600 * 1000));
  const std::size_t found = find("SYS:Find the color temperature!!");
  ASSERT_NE(found, std::string::npos);
  const std::size_t readBack =
      find("SYS:Read-back of the white gains of Native 6500K: the monitor holds (", found);
  ASSERT_NE(readBack, std::string::npos) << logText().substr(found);
  EXPECT_NE(find("SYS:Calibration failed", readBack), std::string::npos);
  ASSERT_NE(window->failureNotice(), nullptr);
  EXPECT_TRUE(window->failureNotice()->isShown());
  EXPECT_EQ(window->savePrompt(), nullptr);
  EXPECT_EQ(page().get<Button>(calib::kCalibrate).caption(), "Calibrate");
}

// Writes lost from the second row on: its search, blind to readings that no longer follow the
// gains, drifts until its bouncing rule accepts it; the read-back as it is accepted finds that
// the monitor never took those gains and ends the run there, before the colour spaces still to
// come are searched in vain.
TEST_F(CalibrationRun, GainsLostDuringTheRunFailItAtTheirRow) {
  auto& rows = page().get<ListView>(calib::kWhiteList);
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.isRowChecked(row) != (row == 3 || row == 5)) rows.toggleRow(row);
  ASSERT_TRUE(page().get<Button>(calib::kColorTemperatureBoxes[0]).isChecked());  // BT.709
  int accepted = 0;
  window->colorTemperatureCalibration().onAccepted = [&](const AcceptedWhite&) {
    ++accepted;
    bench.monitor().setFault(sim::MonitorFault::DropWrites);
  };
  clickCalibrate();
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_EQ(accepted, 1);
  const std::size_t readBack =
      find("SYS:Read-back of the white gains of Native 9300K: the monitor holds (");
  ASSERT_NE(readBack, std::string::npos) << logText();
  EXPECT_EQ(find("Read-back of the white gains of Native 6500K"), std::string::npos);
  EXPECT_NE(find("SYS:Calibration failed", readBack), std::string::npos);
  EXPECT_EQ(find("Set monitor ColorSpace(1)"), std::string::npos);
  EXPECT_EQ(find("Save eeprom"), std::string::npos);
  EXPECT_EQ(window->savePrompt(), nullptr);
}

TEST_F(CalibrationRun, AFailureShowsTheNoticeAndUnlocksThePage) {
  bench.panel().setBacklight(0);  // no gains reach the target now
  clickCalibrate();
  ASSERT_TRUE(runToEnd(3600 * 1000));
  EXPECT_NE(find("SYS:Fail to search the color temperature!!"), std::string::npos);
  EXPECT_NE(find("SYS:Calibration failed"), std::string::npos);
  ASSERT_NE(window->failureNotice(), nullptr);
  EXPECT_TRUE(window->failureNotice()->isShown());
  EXPECT_EQ(sound.events.back(), (RecordingSound::Event{kFailSound, true}));
  EXPECT_EQ(page().get<Button>(calib::kCalibrate).caption(), "Calibrate");
}

}  // namespace
}  // namespace tintra
