/*
 * Tests the desktop program run against the simulated bench with options that preset the simulated
 * ports, connect and either open a page or start measuring. Each test builds a DesktopProgram over
 * a fresh temporary directory, calls start(), then polls the model with QTest::qWaitFor for up to
 * 15 seconds, printing the model's log if the wait runs out. The first test destroys the program
 * in an inner scope before reading the config file from the same directory. This checks that the
 * port choice is kept after the program is gone.
 */
#include "gui/desktop_program.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/app_ids.h"
#include "files/settings.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"
#include "sim/bench/simulated_bench.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

TEST(DesktopProgram, OnTheSimulatorThePresetPortsConnectAndMeasureInRealTime) {
  const TempDirectory scratch;
  const auto& dir = scratch.path();
  ProgramOptions options;
  options.simulate = true;
  options.presetSimulated = true;
  options.connect = true;
  options.page = kMeasurePage;
  {
    // Scoped so the program is destroyed before the config file is read below.
    DesktopProgram program(options, dir);
    auto& setup = program.model().setupPage().controls();
    const auto& ports = setup.get<ComboBox>(setup::kMonitorPort).items();
    const std::vector<std::string> simulated = sim::SimulatedBench::portNames();
    // Checked first because std::equal reads as many combo items as there are simulated names.
    ASSERT_GE(ports.size(), simulated.size());
    EXPECT_TRUE(std::equal(simulated.begin(), simulated.end(), ports.begin()))
        << "the simulated ports come first";
    EXPECT_EQ(setup.get<ComboBox>(setup::kMonitorPort).selectedText(), sim::kSimMonitorPort);
    EXPECT_EQ(setup.get<ComboBox>(setup::kMeterModel).selectedText(), "CA-310");
    EXPECT_EQ(setup.get<ComboBox>(setup::kMeterPort).selectedText(), sim::kSimCa310Port);

    int readings = 0;
    // Set before start() so the first reading shown is counted too.
    program.model().onReadingShown = [&](const ColorReading&) { ++readings; };
    program.start();
    EXPECT_EQ(program.model().shownPage(), kMeasurePage);
    // qWaitFor keeps Qt's event loop running while it polls, so readings can arrive during the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings > 0; }, 15'000))
        << program.model().log().text();
    EXPECT_TRUE(program.model().monitorConnected());
  }
  // The choice outlives the run, so that a plain start offers the same ports.
  const FileRead config = ReadConfigFile(dir);
  ASSERT_FALSE(config.error);
  // The saved config must hold the chosen monitor port, the meter model and the meter port as
  // CRLF-ended entries, with an empty entry after the monitor port, in this order.
  EXPECT_NE(config.bytes.find("SIM Monitor\r\n\r\nCA-310\r\nSIM CA-310\r\n"), std::string::npos);
}

TEST(DesktopProgram, MeasureOptionStartsARunAtTheFirstReading) {
  const TempDirectory scratch;
  ProgramOptions options;
  options.simulate = true;
  options.presetSimulated = true;
  options.connect = true;
  options.measure = true;
  DesktopProgram program(options, scratch.path());
  program.start();
  auto& measure = program.model().measurePage().controls().get<Button>(measure::kMeasure);
  // The measure option starts the run on its own, so the test only waits for it to be running.
  EXPECT_TRUE(QTest::qWaitFor([&] { return program.model().measurement().running(); }, 15'000))
      << program.model().log().text();
  EXPECT_EQ(measure.caption(), "Stop");
  measure.click();  // posted, as the page's buttons are
  // The click is posted, so the run's end is awaited rather than checked at once.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return program.model().measurement().lastEnd().has_value(); }, 15'000));
  EXPECT_EQ(program.model().measurement().lastEnd(), RunEnd::StoppedByOperator);
  EXPECT_EQ(measure.caption(), "Measure");
}

}  // namespace
}  // namespace tintra
