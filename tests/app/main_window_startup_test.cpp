#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/app_ids.h"
#include "app/tintra_dlg.h"
#include "calibration/test_cube.h"
#include "pages/calibration_ids.h"
#include "platform/in_process_serial.h"
#include "platform/virtual_event_loop.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

using namespace main_window;

// The main window with no devices behind its ports.
class MainWindowStartup : public ::testing::Test {
 protected:
  std::unique_ptr<CTintraDlg> make(std::vector<std::string> ports) {
    return std::make_unique<CTintraDlg>(
        AppEnvironment{loop, prompts, sound, opener, nullptr, nullptr, console, std::move(ports),
                       scratch.path()},
        VersionWords{4, 4, 0, 0});
  }
  VirtualEventLoop loop;
  ScriptedPrompts prompts;
  RecordingSound sound;
  InProcessPortOpener opener;
  std::ostringstream console;
  TempDirectory scratch;
};

TEST_F(MainWindowStartup, ShowsTheSetupPageWithLampsDarkAndMeasuringLocked) {
  auto window = make({"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"});
  ASSERT_TRUE(window->OnInitDialog());
  auto& c = window->controls();
  EXPECT_EQ(c.get<TabControl>(kTabs).current(), kSetupPage);
  EXPECT_EQ(window->shownPage(), kSetupPage);
  EXPECT_EQ(c.get<Picture>(kMonitorLamp).image(), kLampDarkImage);
  EXPECT_EQ(c.get<Picture>(kMeterLamp).image(), kLampDarkImage);
  EXPECT_TRUE(c.get<Button>(kContinuously).isChecked());
  EXPECT_FALSE(c.control(kContinuously).isEnabled());
  EXPECT_FALSE(c.control(kMeasure).isEnabled());
  EXPECT_EQ(c.get<Edit>(kMonitorLabel).text(), "Monitor");
  EXPECT_EQ(c.get<Edit>(kMeterLabel).text(), "Colorimeter");

  const auto& measured = c.get<ListView>(kMeasuredData);
  ASSERT_EQ(measured.rowCount(), 7);
  EXPECT_EQ(measured.itemText(6, 1), "Δuv");
  EXPECT_EQ(measured.columns()[0].width, 0) << "the first column is hidden";

  const auto& white = window->calibrationPage().controls().get<ListView>(calib::kWhiteList);
  ASSERT_EQ(white.rowCount(), 7);
  EXPECT_EQ(white.itemText(3, 0), "6500K");
  EXPECT_EQ(white.itemText(6, 0), "D-Cinema");
  EXPECT_EQ(white.itemText(3, 3), " 120.0");
  EXPECT_EQ(white.itemText(6, 3), "  50.0");
  const ColorReading& t6500 = window->whiteTargets()[3].target;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%6.4lf(%6.4lf)", t6500.vPrime, t6500.y);
  EXPECT_EQ(white.itemText(3, 2), expected);
  EXPECT_EQ(t6500.cct, 6500);
  for (int row = 0; row < 7; ++row) EXPECT_EQ(white.isRowChecked(row), row != 1 && row != 4) << row;
  EXPECT_EQ(window->calibrationPage().tickedRows, 0x6Du);

  const auto& colors = window->calibrationPage().controls().get<ListView>(calib::kColorSpaceList);
  ASSERT_EQ(colors.rowCount(), 1);
  EXPECT_EQ(colors.itemText(0, 1), "0.3127") << "mid grey of BT.709 has the D65 white";

  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "Config.ini"));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowStartup, NoSerialPortStopsTheStartUp) {
  auto window = make({});
  EXPECT_FALSE(window->OnInitDialog());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No COMM port exists!");
  EXPECT_FALSE(window->pagesCreated());
  EXPECT_TRUE(window->controls().get<TabControl>(kTabs).tabs().empty());
  window->controls().get<Button>(kConnect).click();  // disabled: nothing happens
  EXPECT_TRUE(window->log().text().empty());
}

TEST_F(MainWindowStartup, AboutBoxIsMadeOnceAndShowsTheVersion) {
  auto window = make({"/dev/ttyS0"});
  ASSERT_TRUE(window->OnInitDialog());
  window->controls().get<Button>(kAbout).click();
  ModelessDialog* about = window->aboutBox();
  ASSERT_NE(about, nullptr);
  window->controls().get<Button>(kAbout).click();
  EXPECT_EQ(window->aboutBox(), about);
  EXPECT_TRUE(about->isShown());
  EXPECT_EQ(about->controls().get<Edit>(dialog_ids::kAboutVersion).text(),
            "Varnok Calibration Suite OX3 - V4.4");
}

TEST_F(MainWindowStartup, CreateWritesTheTestTableIntoTheWorkingFolder) {
  auto window = make({"/dev/ttyS0"});
  ASSERT_TRUE(window->OnInitDialog());
  window->controls().get<Button>(kCreate).click();
  EXPECT_EQ(std::filesystem::file_size(scratch.path() / "3DTBL_333.cube"),
            CubeFileText(TestCubeEntries()).size());

  // A folder in the file's place: the log names the file, nothing else changes.
  std::filesystem::remove(scratch.path() / "3DTBL_333.cube");
  std::filesystem::create_directories(scratch.path() / "3DTBL_333.cube" / "taken");
  window->controls().get<Button>(kCreate).click();
  EXPECT_NE(window->log().text().find("SYS:Cannot write the file " +
                                      (scratch.path() / "3DTBL_333.cube").string()),
            std::string::npos);
}

}  // namespace
}  // namespace tintra
