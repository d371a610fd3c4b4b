#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "meter_bench.h"
#include "meters/jeti/jeti_library.h"
#include "meters/spyder4/spyder_library.h"

namespace tintra {
namespace {

using testing::MeterBench;

// A JETI library that plays back scripted results and writes down every call.
class ScriptedJeti final : public JetiLibrary {
 public:
  std::int32_t JETI_GetNumRadioEx(std::uint32_t& count) override {
    count = 1;
    return 0;
  }
  std::int32_t JETI_GetSerialRadioEx(std::uint32_t, std::int32_t& a, std::int32_t& b) override {
    a = b = 0;
    return 0;
  }
  std::int32_t JETI_OpenRadioEx(std::uint32_t index, std::uint32_t& handle) override {
    calls.push_back("open " + std::to_string(index));
    handle = 77;
    return openResult;
  }
  std::int32_t JETI_MeasureEx(std::uint32_t handle, std::int32_t a, std::int32_t b,
                              std::int32_t c) override {
    calls.push_back("measure " + args({handle, a, b, c}));
    return next(startResults);
  }
  std::int32_t JETI_MeasureStatusEx(std::uint32_t handle, std::int32_t& status) override {
    calls.push_back("status " + args({handle}));
    status = busyPolls-- > 0 ? 1 : 0;
    return next(statusResults);
  }
  std::int32_t JETI_ChromXYZEx(std::uint32_t handle, std::int32_t from, std::int32_t to, float& X,
                               float& Y, float& Z) override {
    calls.push_back("xyz " + args({handle, from, to}));
    X = 95.0f;
    Y = 100.0f;
    Z = 108.0f;
    return next(fetchResults);
  }
  std::int32_t JETI_MeasureBreakEx(std::uint32_t handle) override {
    calls.push_back("break " + args({handle}));
    return 0;
  }
  std::int32_t JETI_CloseRadioEx(std::uint32_t handle) override {
    calls.push_back("close " + args({handle}));
    return 0;
  }
  std::int32_t CoreOrdinal6(std::uint32_t handle) override {
    calls.push_back("core6 " + args({handle}));
    return 0;
  }
  std::int32_t CoreOrdinal101(std::uint32_t handle, std::int32_t& a) override {
    calls.push_back("core101 " + args({handle}));
    a = valueA;
    return 0;
  }
  std::int32_t CoreOrdinal102(std::uint32_t handle, std::int32_t& b) override {
    calls.push_back("core102 " + args({handle}));
    b = valueB;
    return 0;
  }
  std::int32_t CoreOrdinal104(std::uint32_t handle, std::int32_t v) override {
    calls.push_back("core104 " + args({handle, v}));
    return 0;
  }
  std::int32_t CoreOrdinal106(std::uint32_t handle, std::int32_t v) override {
    calls.push_back("core106 " + args({handle, v}));
    return 0;
  }
  std::int32_t CoreOrdinal115(std::uint32_t handle, std::int32_t v) override {
    calls.push_back("core115 " + args({handle, v}));
    return 0;
  }

  std::int32_t openResult = 0;
  std::deque<std::int32_t> startResults, statusResults, fetchResults;  // 0 once used up
  int busyPolls = 0;
  std::int32_t valueA = 5, valueB = 20;
  std::vector<std::string> calls;

 private:
  static std::int32_t next(std::deque<std::int32_t>& results) {
    if (results.empty()) return 0;
    const std::int32_t result = results.front();
    results.pop_front();
    return result;
  }
  static std::string args(std::initializer_list<std::int64_t> values) {
    std::string text;
    for (const auto v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
  }
};

class JetiTest : public ::testing::Test {
 protected:
  JetiTest() : bench(&jeti, nullptr) {
    settings.type = MeterType::Jeti;
    bench.session.state.jeti.jetiDeviceCount = 1;
  }
  void connect() {
    bench.session.OpenMeter(settings);
    ASSERT_TRUE(bench.session.state.meterPresent);
    EXPECT_EQ(bench.session.InitializeMeter(settings), 10);
    jeti.calls.clear();
  }

  ScriptedJeti jeti;
  MeterBench bench;
  MeterSettings settings;
  const CycleMode measuring{.continuously = true};
};

TEST_F(JetiTest, MeasurementStagesAcrossRequestTicks) {
  connect();
  jeti.busyPolls = 3;
  const std::vector<RequestOutcome> expected = {{NextTick::Request, 100},
                                                {NextTick::Request, 100},
                                                {NextTick::Request, 100},
                                                {NextTick::Completion, 50}};
  const std::vector<std::vector<std::string>> expectedCalls = {{"measure 77,0,1,1", "status 77"},
                                                               {"status 77"},
                                                               {"status 77"},
                                                               {"status 77", "xyz 77,380,780"}};
  for (std::size_t tick = 0; tick < expected.size(); ++tick) {
    jeti.calls.clear();
    EXPECT_EQ(bench.session.RequestReading(settings, measuring), expected[tick]) << tick;
    EXPECT_EQ(jeti.calls, expectedCalls[tick]) << tick;
  }
  EXPECT_EQ(bench.session.state.jeti.jetiStage, 0);
  const CollectOutcome outcome = bench.session.CollectReading(settings, measuring);
  EXPECT_EQ(outcome.status, Collected::Taken);
  EXPECT_EQ(outcome.meterOk, 1);
  EXPECT_NEAR(bench.session.state.reading.x, 95.0 / 303, 1e-7);
  EXPECT_NEAR(bench.session.state.reading.lv, 100.0, 1e-9);
}

// A measurement that fails gives a completion with no reading, never a request again at once
// nor the last values again; a lost device is absent.
TEST_F(JetiTest, FailuresGiveNoReadingAndALostDeviceIsAbsent) {
  connect();
  const RequestOutcome over{NextTick::Completion, 50};
  auto expectNoReading = [this](const char* why) {
    const CollectOutcome outcome = bench.session.CollectReading(settings, measuring);
    EXPECT_EQ(outcome.status, Collected::Rejected) << why;
    EXPECT_EQ(outcome.meterOk, 0) << why;
  };
  jeti.startResults = {3};
  EXPECT_EQ(bench.session.RequestReading(settings, measuring), over);
  EXPECT_EQ(bench.log.lines.back(), "SYS:Could not start measurement!");
  expectNoReading("refused start");

  jeti.statusResults = {4};
  EXPECT_EQ(bench.session.RequestReading(settings, measuring),
            (RequestOutcome{NextTick::Request, 100}));
  jeti.fetchResults = {4};
  EXPECT_EQ(bench.session.RequestReading(settings, measuring), over);
  EXPECT_EQ(bench.session.state.jeti.jetiStage, 0) << "a failed fetch starts over";
  expectNoReading("failed fetch");
  EXPECT_TRUE(bench.session.state.meterPresent);

  jeti.busyPolls = 1'000'000;  // a measurement that never ends
  EXPECT_EQ(bench.session.RequestReading(settings, measuring),
            (RequestOutcome{NextTick::Request, 100}));
  bench.loop.runFor(30'001);
  EXPECT_EQ(bench.session.RequestReading(settings, measuring), over);
  EXPECT_EQ(bench.log.lines.back(), "SYS:JETI gave no result in time");
  EXPECT_EQ(jeti.calls.back(), "break 77");
  expectNoReading("broken off");
  jeti.busyPolls = 0;

  jeti.startResults = {255};
  EXPECT_EQ(bench.session.RequestReading(settings, measuring), over);
  EXPECT_FALSE(bench.session.state.meterPresent) << "a device lost at the start";
  bench.session.state.meterPresent = true;

  jeti.statusResults = {255};
  EXPECT_EQ(bench.session.RequestReading(settings, measuring), over);
  EXPECT_FALSE(bench.session.state.meterPresent);
  EXPECT_EQ(bench.session.CollectReading(settings, measuring).meterOk, 0);
}

TEST_F(JetiTest, BreakStartsTheNextMeasurementAfresh) {
  connect();
  jeti.busyPolls = 5;
  bench.session.RequestReading(settings, measuring);
  bench.session.BreakMeasurement(settings);
  EXPECT_EQ(jeti.calls.back(), "break 77");
  jeti.calls.clear();
  bench.session.RequestReading(settings, measuring);
  EXPECT_EQ(jeti.calls.front(), "measure 77,0,1,1");
}

TEST_F(JetiTest, SetUpBetweenWhiteAndBlack) {
  struct Case {
    std::int32_t a, b;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {5, 20, {"core101 77", "core102 77", "core104 77,1", "core106 77,20", "core115 77,4000"}},
      {0, 20, {"core101 77", "core104 77,1", "core106 77,1000", "core115 77,4000"}},
      {5, 0, {"core101 77", "core102 77", "core104 77,1", "core106 77,1000", "core115 77,4000"}},
  };
  for (const Case& c : cases) {
    jeti.valueA = c.a;
    jeti.valueB = c.b;
    bench.patterns.clear();
    bench.session.OpenMeter(settings);
    jeti.calls.clear();
    const Millis start = bench.loop.now();
    bench.session.InitializeMeter(settings);
    EXPECT_EQ(jeti.calls, c.calls);
    EXPECT_EQ(bench.patterns, (std::vector<testing::DrawnPattern>{{255, 255, 255, start},
                                                                  {0, 0, 0, start + 1000}}));
    EXPECT_EQ(bench.loop.now() - start, 2000);
  }
}

TEST_F(JetiTest, OpenAndCloseMessages) {
  bench.session.state.jeti.jetiDeviceCount = 0;
  bench.session.OpenMeter(settings);
  EXPECT_FALSE(bench.session.state.meterPresent);
  bench.session.state.jeti.jetiDeviceCount = 1;
  jeti.openResult = 2;
  settings.jetiDeviceSelection = 1;
  bench.session.OpenMeter(settings);
  EXPECT_FALSE(bench.session.state.meterPresent);
  EXPECT_EQ(jeti.calls.back(), "open 1");
  jeti.openResult = 0;
  bench.session.OpenMeter(settings);
  EXPECT_TRUE(bench.session.state.meterPresent);
  jeti.calls.clear();
  bench.session.CloseMeter(settings);
  bench.session.CloseMeter(settings);  // an absent meter is not closed again
  EXPECT_EQ(jeti.calls, (std::vector<std::string>{"core6 77", "close 77"}));
  EXPECT_EQ(bench.log.lines,
            (std::vector<std::string>{"SYS:No JETI device!!", "SYS:Could not open device!",
                                      "SYS:Close the conection to the ZETI"}));
}

// A Spyder4 library with scripted results that writes down every call.
class ScriptedSpyder final : public SpyderLibrary {
 public:
  std::int32_t DC_Startup(std::span<char> buffer) override {
    calls.push_back("startup " + std::to_string(buffer.size()));
    std::strncpy(buffer.data(), serial.c_str(), buffer.size());
    return ok("startup");
  }
  std::int32_t DC_SetLED(std::int32_t mode, std::int32_t level) override {
    calls.push_back("led " + std::to_string(mode) + "," + std::to_string(level));
    return ok("led");
  }
  std::int32_t DC_WriteAmbientLightControlRegVal(std::int32_t value) override {
    calls.push_back("ambient " + std::to_string(value));
    return ok("ambient " + std::to_string(value));
  }
  std::int32_t DC_ReadAmbientLightLevel(std::uint16_t& level) override {
    level = 42;
    return ok("level");
  }
  std::int32_t DC_UseCalibration(std::int32_t calibration) override {
    calls.push_back("calibration " + std::to_string(calibration));
    return ok("calibration");
  }
  std::int32_t DC_GetXYZ(std::int32_t mode, std::int32_t& X, std::int32_t& Y,
                         std::int32_t& Z) override {
    calls.push_back("xyz " + std::to_string(mode));
    X = Y = Z = -1;  // what a failing call might leave
    if (!ok("xyz")) return 0;
    X = xyz[0];
    Y = xyz[1];
    Z = xyz[2];
    return 1;
  }
  void DC_Shutdown() override { calls.push_back("shutdown"); }

  std::vector<std::string> failing;
  std::string serial = "S4A123456789";
  std::array<std::int32_t, 3> xyz{95000, 100000, 108000};
  std::vector<std::string> calls;

 private:
  std::int32_t ok(const std::string& call) const {
    return std::find(failing.begin(), failing.end(), call) == failing.end() ? 1 : 0;
  }
};

class SpyderTest : public ::testing::Test {
 protected:
  SpyderTest() : bench(nullptr, &spyder) { settings.type = MeterType::Spyder4; }

  ScriptedSpyder spyder;
  MeterBench bench;
  MeterSettings settings;
  const CycleMode measuring{.continuously = true};
};

TEST_F(SpyderTest, OpenSetUpReadAndClose) {
  settings.calFileSelection = 2;  // "Wide-Gamut LCD/ CCFL"
  bench.session.OpenMeter(settings);
  ASSERT_TRUE(bench.session.state.meterPresent);
  const Millis start = bench.loop.now();
  EXPECT_EQ(bench.session.InitializeMeter(settings), 500);
  EXPECT_EQ(bench.loop.now() - start, 1000);
  EXPECT_EQ(spyder.calls, (std::vector<std::string>{"startup 1024", "led 1,255", "ambient 3",
                                                    "ambient 0", "calibration 4"}));
  EXPECT_EQ(bench.log.lines,
            (std::vector<std::string>{
                "SYS:SN=S4A12345", "SYS:DC_WriteAmbientLightControlRegVal",
                "SYS:The ambient light sensor has been powered up...",
                "SYS:Now measuring ambient light...", "SYS:ReadAmbientLightLevel returned: 42",
                "SYS:The ambient light sensor has been powered down...", "SYS:Start measurement"}));
  EXPECT_EQ(bench.console.str(), "\nDC_WriteAmbientLightControlRegVal\n");

  EXPECT_EQ(bench.session.RequestReading(settings, measuring),
            (RequestOutcome{NextTick::Completion, 2000}));
  ASSERT_EQ(bench.session.CollectReading(settings, measuring).status, Collected::Taken);
  const ColorReading& r = bench.session.state.reading;
  EXPECT_NEAR(r.lv, 100.0, 1e-9);
  EXPECT_NEAR(r.x, 0.3135, 5e-5);
  EXPECT_NEAR(r.y, 0.3300, 5e-5);

  // A failed reading is no reading, not the last good values again.
  spyder.failing = {"xyz"};
  bench.session.RequestReading(settings, measuring);
  EXPECT_EQ(bench.log.lines.back(), "SYS:Comunication error, please reconnect Spyder4.");
  const CollectOutcome failed = bench.session.CollectReading(settings, measuring);
  EXPECT_EQ(failed.status, Collected::Rejected);
  EXPECT_EQ(failed.meterOk, 0);
  EXPECT_NEAR(r.lv, 100.0, 1e-9) << "the last reading stays shown";
  EXPECT_TRUE(bench.session.state.meterPresent);

  spyder.calls.clear();
  bench.session.CloseMeter(settings);
  EXPECT_EQ(spyder.calls, (std::vector<std::string>{"led 0,0", "shutdown"}));
  EXPECT_EQ(bench.log.lines.back(), "SYS:DC_Shutdown");
  EXPECT_FALSE(bench.session.state.meterPresent);
}

TEST_F(SpyderTest, FailuresAreLogged) {
  spyder.failing = {"startup"};
  bench.session.OpenMeter(settings);
  EXPECT_FALSE(bench.session.state.meterPresent);
  EXPECT_EQ(bench.log.lines,
            (std::vector<std::string>{"SYS:DC_Startup failed",
                                      "SYS:Comunication error, please reconnect Spyder4."}));

  spyder.failing = {"led", "ambient 3", "level", "ambient 0", "calibration"};
  bench.session.OpenMeter(settings);
  bench.log.lines.clear();
  bench.session.InitializeMeter(settings);
  EXPECT_TRUE(bench.session.state.meterPresent) << "set-up failures are not fatal";
  EXPECT_EQ(bench.log.lines,
            (std::vector<std::string>{
                "SYS:DC_SetLED failed", "SYS:DC_WriteAmbientLightControlRegVal",
                "SYS:DC_WriteAmbientLightControlRegVal failed",
                "SYS:Now measuring ambient light...", "SYS:DC_ReadAmbientLightLevel failed",
                "SYS:DC_UseCalibration failed", "SYS:Start measurement"}));
  EXPECT_EQ(bench.console.str(),
            "\nDC_WriteAmbientLightControlRegVal\nDC_WriteAmbientLightControlRegVal failed\n");
}

TEST_F(SpyderTest, SerialNumberIsReadInTheCodePage) {
  struct Case {
    std::string serial;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"S4\xC5\xFC"
       "1234",
       "SYS:SN=S4\u00C5\u00FC1234"},
      {"S4\x1B[2J\r\n", "SYS:SN=S4?[2J"},  // trailing CR LF trimmed, the escape replaced
      {"S4\0"
       "ABCDEF",
       "SYS:SN=S4"},
  };
  for (const Case& c : cases) {
    spyder.serial = c.serial;
    bench.log.lines.clear();
    bench.session.OpenMeter(settings);
    ASSERT_FALSE(bench.log.lines.empty());
    EXPECT_EQ(bench.log.lines.front(), c.logged);
  }
}

TEST(MeterWithoutLibrary, DarkReadingsStayFinite) {
  MeterBench bench;  // neither library installed
  MeterSettings settings;
  settings.type = MeterType::Spyder4;
  bench.session.OpenMeter(settings);
  EXPECT_FALSE(bench.session.state.meterPresent);
  const CycleMode running{.operationRunning = true};
  EXPECT_EQ(bench.session.RequestReading(settings, running),
            (RequestOutcome{NextTick::Completion, 2000}));
  const CollectOutcome outcome = bench.session.CollectReading(settings, running);
  EXPECT_EQ(outcome.meterOk, 0);
  EXPECT_EQ(outcome.status, Collected::Rejected) << "no meter gives no reading";
  EXPECT_EQ(bench.session.state.reading.x, 0.0);
}

}  // namespace
}  // namespace tintra
