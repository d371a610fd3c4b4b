#include "sim/bench/simulated_bench.h"

#include <gtest/gtest.h>

#include <string>

#include "../meters/fake_light.h"
#include "../meters/meter_replies.h"
#include "../meters/program_link.h"
#include "platform/virtual_event_loop.h"

namespace tintra::sim {
namespace {

constexpr LineSettings kMonitorLine{9600, 8, kOneStopBit, kNoParity};
constexpr LineSettings kCaLine{9600, 7, kTwoStopBits, kEvenParity};
constexpr LineSettings kCa410Line{38400, 7, kTwoStopBits, kEvenParity};

class SimulatedBenchTest : public ::testing::Test {
 protected:
  // Opens a port of the bench as the program would, sends `request` and returns what has come
  // back `waitMs` later.
  std::string ask(const std::string& port, const LineSettings& line, const std::string& request,
                  Millis waitMs) {
    SerialLink link = linkTo(port, line);
    if (!Open(link, ports)) return "not opened";
    Write(link, request);
    loop.sleep(waitMs);
    return readWaitingText(link);
  }

  VirtualEventLoop loop;
  InProcessPortOpener ports;
  SimulatedBench bench{loop, ports, 7};
};

TEST_F(SimulatedBenchTest, EverySerialDeviceAnswersUnderItsPortName) {
  struct Case {
    const char* port;
    LineSettings line;
    std::string request;
    std::size_t replyLength;
  };
  const Case cases[] = {
      {kSimMonitorPort, kMonitorLine, "\xF1\x9B", 0}, {kSimCa210Port, kCaLine, "COM,1\n", 6},
      {kSimCa310Port, kCaLine, "COM,1\n", 6},         {kSimCa410Port, kCa410Line, "COM,1\n", 6},
      {kSimK10Port, kMonitorLine, "P0\r", 21},
  };
  ASSERT_EQ(SimulatedBench::portNames().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(SimulatedBench::portNames()[static_cast<std::size_t>(&c - cases)], c.port);
    const std::string reply = ask(c.port, c.line, c.request, 300);
    ASSERT_FALSE(reply.empty());
    if (c.replyLength == 0) {
      EXPECT_GE(static_cast<std::uint8_t>(reply[0]), 0xF0) << "a monitor frame";
    } else {
      EXPECT_EQ(reply.size(), c.replyLength);
    }
  }
}

TEST_F(SimulatedBenchTest, EveryMeterReadsWhatThePanelShows) {
  SerialLink ca = linkTo(kSimCa310Port, kCaLine);
  ASSERT_TRUE(Open(ca, ports));
  Write(ca, "COM,1\n");
  SerialLink k10 = linkTo(kSimK10Port, kMonitorLine);
  ASSERT_TRUE(Open(k10, ports));
  std::uint32_t jeti = 0;
  ASSERT_EQ(bench.jeti().JETI_OpenRadioEx(0, jeti), kJetiOk);
  char serial[1024];
  ASSERT_EQ(bench.spyder().DC_Startup(serial), kSpyderOk);

  struct Field {
    int red, green, blue;
  };
  for (const Field field : {Field{255, 255, 255}, Field{128, 128, 128}, Field{255, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << field.red << "," << field.green << "," << field.blue);
    bench.panel().drawFullField(field.red, field.green, field.blue);
    loop.sleep(2000);
    readWaiting(ca);
    const Xyz shown = bench.panel().steadyLight();

    struct Seen {
      const char* meter;
      double x, y, lv;
    };
    std::vector<Seen> seen;
    Write(ca, "MES\n");
    loop.sleep(1000);
    const auto caReading = decodeCaMeasurement(readWaitingText(ca));
    ASSERT_TRUE(caReading);
    seen.push_back({"CA-310", caReading->x, caReading->y, caReading->lv});

    Write(k10, "N5\r");
    loop.sleep(300);
    readWaiting(k10);
    Write(k10, "N5\r");
    loop.sleep(100);
    const Bytes n5 = readWaiting(k10);
    ASSERT_EQ(n5.size(), 15u);
    const Xyz k10Xyz{decodeK10Measurement(&n5[2]), decodeK10Measurement(&n5[5]),
                     decodeK10Measurement(&n5[8])};
    seen.push_back({"K-10", chromaticityX(k10Xyz), chromaticityY(k10Xyz), k10Xyz.Y});

    ASSERT_EQ(bench.jeti().JETI_MeasureEx(jeti, 0, 1, 1), kJetiOk);
    loop.sleep(1500);
    float X = 0, Y = 0, Z = 0;
    ASSERT_EQ(bench.jeti().JETI_ChromXYZEx(jeti, 380, 780, X, Y, Z), kJetiOk);
    seen.push_back({"JETI", chromaticityX({X, Y, Z}), chromaticityY({X, Y, Z}), Y});

    std::int32_t sx = 0, sy = 0, sz = 0;
    ASSERT_EQ(bench.spyder().DC_GetXYZ(120, sx, sy, sz), kSpyderOk);
    const Xyz spyderXyz{sx / 1000.0, sy / 1000.0, sz / 1000.0};
    seen.push_back({"Spyder4", chromaticityX(spyderXyz), chromaticityY(spyderXyz), spyderXyz.Y});

    for (const auto& s : seen) {
      SCOPED_TRACE(s.meter);
      EXPECT_NEAR(s.x, chromaticityX(shown), 0.001);
      EXPECT_NEAR(s.y, chromaticityY(shown), 0.001);
      EXPECT_NEAR(s.lv, shown.Y, shown.Y * 0.01);
    }
  }
}

}  // namespace
}  // namespace tintra::sim
