// Connect, identification and the measurement cycle against the simulated bench.
#include <gtest/gtest.h>

#include "settings/calibration_ids.h"
#include "simulated_window.h"

namespace tintra {
namespace {

using namespace main_window;

class MeasurementCycle : public SimulatedWindow {};

TEST_F(MeasurementCycle, ConnectsAndMeasuresWithEveryMeterModel) {
  struct Case {
    const char* model;
    const char* port;
  };
  for (const auto& c : {Case{"CA-210", sim::kSimCa210Port}, Case{"CA-310", sim::kSimCa310Port},
                        Case{"CA-410", sim::kSimCa410Port}, Case{"K-10", sim::kSimK10Port},
                        Case{"JETI", ""}, Case{"Spyder4", ""}}) {
    SCOPED_TRACE(c.model);
    choose(c.model, c.port);
    if (std::string(c.model) == "JETI")
      window->setupPage().controls().get<Button>(setup::kSearch).click();
    loop.runFor(0);
    readings = 0;
    clickConnect();
    ASSERT_TRUE(loop.runUntil([this] { return readings >= 2; }, 30'000)) << logText();
    EXPECT_TRUE(lampLit(kMonitorLamp));
    EXPECT_TRUE(lampLit(kMeterLamp));
    EXPECT_EQ(window->controls().get<Edit>(kMeterLabel).text(), c.model);
    EXPECT_EQ(window->controls().get<Edit>(kMonitorLabel).text(), bench.monitor().version());
    EXPECT_EQ(window->controls().get<Edit>(kCalibrationId).text(), "SIM000001");
    EXPECT_EQ(window->MonitorId, "SIM000001");
    EXPECT_NE(logText().find("SYS:Calibration ID=SIM000001\n"), std::string::npos);
    const ColorReading& reading = window->meters().state.reading;
    EXPECT_GT(reading.lv, 0.0);  // the JETI and Spyder4 set-ups leave a black field
    EXPECT_GT(reading.x, 0.2);
    const auto& measured = window->controls().get<ListView>(kMeasuredData);
    EXPECT_EQ(measured.itemText(4, 1), "Lv");
    EXPECT_EQ(measured.itemText(4, 2), MeasuredDataTexts(reading)[4]);
    EXPECT_EQ(window->controls().get<Button>(kConnect).caption(), "Disconnect");

    clickConnect();  // disconnect
    EXPECT_FALSE(lampLit(kMonitorLamp));
    EXPECT_FALSE(lampLit(kMeterLamp));
    EXPECT_EQ(window->controls().get<Edit>(kMonitorLabel).text(), "Monitor");
    EXPECT_EQ(window->controls().get<Button>(kConnect).caption(), "Connect");
    loop.runFor(5000);
    EXPECT_FALSE(loop.hasCoreEvents()) << "no timer runs after Disconnect";
  }
}

TEST_F(MeasurementCycle, IdleWatchPollsTheMonitorAndAsksTheMeterNothing) {
  connectCa310();
  mainButton(kContinuously).click();
  EXPECT_TRUE(window->controls().control(kMeasure).isEnabled());
  loop.runFor(1000);
  const auto framesBefore = bench.monitor().frames().size();
  recorder.written[sim::kSimCa310Port].clear();
  const int readingsBefore = readings;
  loop.runFor(3000);
  const auto polls = bench.monitor().frames().size() - framesBefore;
  EXPECT_GE(polls, 9u);
  EXPECT_LE(polls, 11u) << "about one poll every 300 ms";
  EXPECT_EQ(recorder.written[sim::kSimCa310Port], "") << "no MES while idle";
  EXPECT_EQ(readings, readingsBefore);
  EXPECT_TRUE(lampLit(kMonitorLamp));
  EXPECT_TRUE(lampLit(kMeterLamp)) << "a meter that was not asked still counts as alive";
}

TEST_F(MeasurementCycle, SilentMonitorDarkensItsLampAtTheFifthSilentCycle) {
  connectCa310();
  mainButton(kContinuously).click();
  loop.runFor(1000);
  bench.monitor().setFault(sim::MonitorFault::Silent);
  const Millis silentFrom = loop.now();
  ASSERT_TRUE(loop.runUntil([this] { return !lampLit(kMonitorLamp); }, 10'000));
  const Millis dark = loop.now() - silentFrom;
  EXPECT_GE(dark, 1200);
  EXPECT_LE(dark, 1900);
  EXPECT_TRUE(lampLit(kMeterLamp));
  bench.monitor().setFault(sim::MonitorFault::None);
  ASSERT_TRUE(loop.runUntil([this] { return lampLit(kMonitorLamp); }, 1000));
}

TEST_F(MeasurementCycle, SingleMeasurementWhenIdleAndNotWhenBusy) {
  connectCa310();
  mainButton(kContinuously).click();
  loop.runFor(1000);
  const int before = readings;
  mainButton(kMeasure).click();
  EXPECT_EQ(mainButton(kMeasure).caption(), "Wait");
  ASSERT_TRUE(loop.runUntil([&] { return readings > before; }, 5000));
  loop.runFor(0);
  EXPECT_EQ(mainButton(kMeasure).caption(), "Measure");
  EXPECT_EQ(window->OperationCode, kIdle);
  loop.runFor(3000);
  EXPECT_EQ(readings, before + 1);

  window->OperationCode = kCalibrateUniformity;  // a run that waits for its stop
  window->StartSingleMeasurement();
  EXPECT_EQ(window->OperationCode, kCalibrateUniformity);
  EXPECT_EQ(mainButton(kMeasure).caption(), "Measure");
}

TEST_F(MeasurementCycle, MonitorPortMissingStillMeasures) {
  choose("CA-310", sim::kSimCa310Port);
  window->setupPage().controls().get<ComboBox>(setup::kMonitorPort).select(-1);
  bench.monitor().wire().setConnected(false);
  clickConnect();
  EXPECT_NE(logText().find("SYS:Cannot open monitor port\n"), std::string::npos);
  ASSERT_TRUE(loop.runUntil([this] { return readings > 0; }, 5000));
  EXPECT_TRUE(lampLit(kMeterLamp));
  EXPECT_FALSE(lampLit(kMonitorLamp));
  EXPECT_EQ(logText().find("Monitor ="), std::string::npos) << "no identification";
}

TEST_F(MeasurementCycle, ReconnectClearsTheLogAndDisconnectStopsARun) {
  connectCa310();
  window->log().LogLine(kLogSystem, "from the first session");
  window->OperationCode = kCalibrateUniformity;
  clickConnect();
  EXPECT_EQ(window->OperationCode, kIdle);
  EXPECT_FALSE(lampLit(kMeterLamp));
  clickConnect();
  EXPECT_EQ(logText().rfind("SYS:Varnok Calibration Suite OX3 - V4.4\n", 0), 0u);
  EXPECT_EQ(logText().find("from the first session"), std::string::npos);
}

}  // namespace
}  // namespace tintra
