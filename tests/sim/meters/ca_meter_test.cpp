#include "sim/meters/ca_meter.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_light.h"
#include "meter_replies.h"
#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"
#include "program_link.h"

namespace tintra::sim {
namespace {

class CaMeterTest : public ::testing::TestWithParam<CaModel> {
 protected:
  CaMeterTest()
      : meter(loop, light, GetParam()),
        link(linkTo("SIM CA", {GetParam() == CaModel::Ca410 ? 38400u : 9600u, 7, kTwoStopBits,
                               kEvenParity})) {
    opener.attach("SIM CA", meter.wire());
  }

  // Sends `command` and returns what has arrived `waitMs` later.
  std::string exchange(const std::string& command, Millis waitMs) {
    Write(link, command);
    loop.sleep(waitMs);
    return readAll();
  }
  std::string readAll() { return readWaitingText(link); }
  void connect() {
    ASSERT_TRUE(Open(link, opener));
    ASSERT_EQ(exchange("COM,1\n", 200), "OK00\r\n");
  }

  VirtualEventLoop loop;
  FakeLight light;
  CaMeter meter;
  InProcessPortOpener opener;
  SerialLink link;
};

INSTANTIATE_TEST_SUITE_P(Models, CaMeterTest,
                         ::testing::Values(CaModel::Ca210, CaModel::Ca310, CaModel::Ca410),
                         [](const auto& test) {
                           std::string name(nameOf(test.param));
                           name.erase(name.find('-'), 1);
                           return name;
                         });

TEST_P(CaMeterTest, MeasurementLinesDecodeToTheLightAfterTheMeasurementTime) {
  struct Case {
    const char* name;
    Xyz light;
    int scale;
  };
  const Case cases[] = {
      {"white", {114.2, 120.5, 131.0}, CaMeter::kFourDigits},
      {"deep blue", {18.1, 7.2, 96.4}, CaMeter::kFourDigits},
      {"near black", {0.047, 0.05, 0.055}, CaMeter::kFourDigits},
      {"white, three digits", {114.2, 120.5, 131.0}, CaMeter::kThreeDigits},
      {"red, three digits", {41.2, 21.3, 1.9}, CaMeter::kThreeDigits},
  };
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    light.light = c.light;
    meter.setXyScale(c.scale);
    const Millis due = meter.measurementTime(c.light.Y);
    EXPECT_EQ(exchange("MES\n", due - 5), "") << "answered before the measurement was done";
    loop.sleep(100);
    const std::string reply = readAll();
    ASSERT_EQ(reply.substr(reply.size() - 2), "\r\n");
    const auto reading = decodeCaMeasurement(reply);
    ASSERT_TRUE(reading) << reply;
    const double xyStep = 1.0 / c.scale;
    EXPECT_NEAR(reading->x, chromaticityX(c.light), xyStep / 2 + 1e-9);
    EXPECT_NEAR(reading->y, chromaticityY(c.light), xyStep / 2 + 1e-9);
    EXPECT_NEAR(reading->lv, c.light.Y, c.light.Y * 5e-4);
  }
  EXPECT_LT(meter.measurementTime(120.0), meter.measurementTime(0.05)) << "dark light reads slower";
  EXPECT_LT(meter.measurementTime(0.05), 1000) << "the program reads 1000 ms + its wait later";
}

TEST_P(CaMeterTest, RefusesWhatItDoesNotUnderstand) {
  ASSERT_TRUE(Open(link, opener));
  EXPECT_EQ(exchange("MES\n", 1500), "ER00\r\n") << "measuring needs remote mode";
  EXPECT_EQ(exchange("COM,2\n", 100), "ER00\r\n");
  EXPECT_EQ(exchange("COM,1\r", 100), "OK00\r\n") << "a carriage return ends a line too";
  const char* refused[] = {"XYZ\n",   "MDS,3\n",       "MDS\n",   "LUS,2\n", "MCH,100\n",
                           "SCS,4\n", "SCS,4,20.00\n", "FSC,x\n", "MES,1\n"};
  for (const char* command : refused) EXPECT_EQ(exchange(command, 100), "ER00\r\n") << command;
  EXPECT_EQ(exchange("COM,0\n", 100), "OK00\r\n");
  EXPECT_EQ(exchange("MDS,0\n", 100), "ER00\r\n") << "back in local mode";
}

TEST_P(CaMeterTest, TakesTheConnectionSequenceAndSetUpCommands) {
  connect();
  // The CA-410 sequence, each command given its 100 ms and zero calibration 3000 ms.
  const std::pair<const char*, Millis> sequence[] = {
      {"SCS,4,60.00\n", 100}, {"FSC,1\n", 100}, {"OPR,1\n", 100}, {"MDS,0\n", 100},
      {"MCH,1\n", 100},       {"LUS,1\n", 100}, {"ZRC\n", 3000}};
  for (const auto& [command, wait] : sequence)
    EXPECT_EQ(exchange(command, wait), "OK00\r\n") << command;
  const CaSetup& setup = meter.setup();
  EXPECT_TRUE(setup.remote);
  EXPECT_EQ(setup.syncMode, 4);
  EXPECT_DOUBLE_EQ(setup.syncFrequency, 60.0);
  EXPECT_EQ(setup.speed, 1);
  EXPECT_EQ(setup.memoryChannel, 1);
  EXPECT_EQ(setup.zeroCalibrations, 1);
  EXPECT_EQ(exchange("ZRC\n", 1000), "") << "zero calibration takes its time";
}

TEST_P(CaMeterTest, ReportsXyzAndFootLambertsWhenAskedTo) {
  connect();
  light.light = {95.0, 100.0, 108.0};
  exchange("MDS,7\n", 100);
  const std::string xyz = exchange("MES\n", 1200);
  EXPECT_EQ(xyz, "OK00,P1 95.00;100.0;108.0\r\n");
  exchange("MDS,0\n", 100);
  exchange("LUS,0\n", 100);
  const auto reading = decodeCaMeasurement(exchange("MES\n", 1200));
  ASSERT_TRUE(reading);
  EXPECT_NEAR(reading->lv, 100.0 / 3.426259, 0.01);
}

TEST_P(CaMeterTest, AnswersOneCommandAtATimeInOrder) {
  connect();
  Write(link, "MES\n");
  Write(link, "MDS,0\n");
  loop.sleep(1500);
  const std::string both = readAll();
  EXPECT_EQ(both.rfind("OK00,P1 ", 0), 0u) << both;
  EXPECT_EQ(both.substr(both.size() - 6), "OK00\r\n");
}

TEST_P(CaMeterTest, OutOfRangeLightIsAnError) {
  connect();
  light.light = {3000.0, 3200.0, 3500.0};
  EXPECT_EQ(exchange("MES\n", 1200), "ER10\r\n");
}

TEST_P(CaMeterTest, GarblesEverythingAtTheWrongLineSettings) {
  link.baudRate = GetParam() == CaModel::Ca410 ? 9600 : 38400;
  ASSERT_TRUE(Open(link, opener));
  for (int i = 0; i < 3; ++i) {
    const std::string reply = exchange("COM,1\n", 200);
    EXPECT_EQ(reply.find("OK"), std::string::npos) << reply;
  }
  EXPECT_FALSE(meter.setup().remote);
}

TEST_P(CaMeterTest, FaultsBendTheReplies) {
  struct Case {
    MeterFault fault;
    std::function<void(const std::string&)> check;
  };
  const std::string good = "OK00,P1 3135;3300;100.0\r\n";
  const Case cases[] = {
      {MeterFault::Silence, [](const std::string& r) { EXPECT_EQ(r, ""); }},
      {MeterFault::Garbage,
       [&](const std::string& r) {
         EXPECT_EQ(r.size(), good.size());
         EXPECT_FALSE(decodeCaMeasurement(r));
       }},
      {MeterFault::Truncated, [&](const std::string& r) { EXPECT_EQ(r, good.substr(0, 12)); }},
      {MeterFault::ErrorReply, [](const std::string& r) { EXPECT_EQ(r, "ER10\r\n"); }},
      {MeterFault::Late, [](const std::string& r) { EXPECT_EQ(r, ""); }},
  };
  connect();
  light.light = {95.0, 100.0, 108.0};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.fault)));
    meter.setFault(c.fault, 1);
    c.check(exchange("MES\n", 1500));
    loop.sleep(FaultSwitch::kDefaultLateBy);
    readAll();
    EXPECT_EQ(exchange("MES\n", 1500), good) << "a one-reply fault wears off";
  }
}

TEST_P(CaMeterTest, LateRepliesComeAfterTheirDelayAndHoldUpTheNext) {
  connect();
  meter.setFault(MeterFault::Late, 1);
  meter.setLateBy(2000);
  Write(link, "MES\n");
  Write(link, "MDS,0\n");
  loop.sleep(1500);
  EXPECT_EQ(readAll(), "");
  loop.sleep(1500);
  const std::string both = readAll();
  EXPECT_EQ(both.rfind("OK00,P1 ", 0), 0u) << both;
  EXPECT_EQ(both.substr(both.size() - 6), "OK00\r\n");
}

TEST_P(CaMeterTest, AVanishedPortFailsUntilItComesBack) {
  connect();
  meter.setFault(MeterFault::Vanish);
  Write(link, "MES\n");
  loop.sleep(1500);
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  EXPECT_FALSE(Read(link, buffer, count));
  Close(link);
  EXPECT_FALSE(Open(link, opener));
  meter.setFault(MeterFault::None);
  ASSERT_TRUE(Open(link, opener));
  EXPECT_TRUE(decodeCaMeasurement(exchange("MES\n", 1500)));
}

}  // namespace
}  // namespace tintra::sim
