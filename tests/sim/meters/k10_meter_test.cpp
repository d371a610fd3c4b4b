#include "sim/meters/k10_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fake_light.h"
#include "meter_replies.h"
#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"
#include "program_link.h"
#include "sim/meters/k10_encoding.h"

namespace tintra::sim {
namespace {

TEST(K10Encoding, WritesTheMetersNumberFormats) {
  struct Case {
    double value;
    K10Value measurement;
  };
  const Case cases[] = {
      {1.0, {0x40, 0x00, 0x02}},    {-1.0, {0xC0, 0x00, 0x02}},
      {0.0625, {0x40, 0x00, 0xFE}}, {std::ldexp(1.0, 126), {0x40, 0x00, 0x80}},
      {0.0, {0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeK10Measurement(c.value), c.measurement) << c.value;
  EXPECT_EQ(encodeK10Calibration(1.0), (K10Value{0x40, 0x00, 0x01}));

  for (const double value : {450.123, 0.00731, -0.0123, 1.0e-20, 95.047, 0.999}) {
    const K10Value m = encodeK10Measurement(value);
    const K10Value c = encodeK10Calibration(value);
    EXPECT_NEAR(decodeK10Measurement(m.data()), value, std::fabs(value) * 4e-5) << value;
    EXPECT_NEAR(decodeK10Calibration(c.data()), value, std::fabs(value) * 4e-5) << value;
  }
  const double truncated = truncatedK10Double(1.0123456789);
  EXPECT_NEAR(truncated, 1.0123456789, 1e-8);
  EXPECT_EQ(decodeK10Double(encodeK10Double(truncated).data()), truncated);
}

TEST(K10Encoding, RangeBytesDecodeToTheirRanges) {
  EXPECT_EQ(decodeK10Ranges(0xFF), (std::array{2, 4, 4}));
  EXPECT_EQ(encodeK10Ranges(1, 1, 1), 0x00);
  for (int x = 1; x <= 6; ++x) {
    for (int y = 1; y <= 6; ++y) {
      for (int z = 1; z <= 6; ++z)
        EXPECT_EQ(decodeK10Ranges(encodeK10Ranges(x, y, z)), (std::array{x, y, z}));
    }
  }
}

class K10MeterTest : public ::testing::Test {
 protected:
  K10MeterTest() : meter(loop, light) {
    opener.attach("SIM K-10", meter.wire());
    link.portName = "SIM K-10";
    EXPECT_TRUE(Open(link, opener));
  }

  // One exchange as the driver makes it: drop what waits, send the command and a carriage
  // return, then poll every 50 ms, up to 60·patience times, until `length` bytes are in.
  Bytes exchange(Bytes command, std::size_t length, int patience = 1) {
    readAvailable();
    command.push_back('\r');
    Write(link, command);
    Bytes reply;
    for (int poll = 0; poll < 60 * patience && reply.size() < length; ++poll) {
      loop.sleep(50);
      const Bytes more = readAvailable();
      reply.insert(reply.end(), more.begin(), more.end());
    }
    return reply;
  }
  Bytes readAvailable() {
    Bytes bytes;
    std::uint8_t buffer[SerialLink::kReadChunk];
    std::size_t count = 0;
    while (Read(link, buffer, count) && count > 0)
      bytes.insert(bytes.end(), buffer, buffer + count);
    return bytes;
  }
  Bytes exchange(std::string_view command, std::size_t length, int patience = 1) {
    return exchange(Bytes(command.begin(), command.end()), length, patience);
  }
  static std::string text(const Bytes& bytes, std::size_t from, std::size_t count) {
    return std::string(bytes.begin() + from, bytes.begin() + from + count);
  }

  VirtualEventLoop loop;
  FakeLight light;
  K10Meter meter;
  InProcessPortOpener opener;
  SerialLink link;
};

TEST_F(K10MeterTest, IdentifiesWithModelAndSerialNumber) {
  const Bytes reply = exchange("P0", 21);
  ASSERT_EQ(reply.size(), 21u);
  EXPECT_EQ(text(reply, 2, 7), "K-10-A ");
  EXPECT_EQ(text(reply, 9, 9), "100234567");
}

TEST_F(K10MeterTest, AMeterFreshFromPowerUpIdentifiesOnTheThirdAsking) {
  meter.setStartsUnready(true);
  EXPECT_EQ(text(exchange("P0", 21), 2, 5), "/////");
  EXPECT_EQ(exchange("P0", 131).size(), 131u);
  EXPECT_EQ(text(exchange("P0", 21), 2, 4), "K-10");
}

TEST_F(K10MeterTest, ListsNinetySixNamesWithBlanks) {
  meter.matrices().store(96, K10Matrix{"Last Slot Name Full", false, {}});
  const Bytes reply = exchange("D7", 1925, 6);
  ASSERT_EQ(reply.size(), 1925u);
  const auto nameOf = [&](int i) { return text(reply, 2 + 20 * (i - 1), 20); };
  EXPECT_EQ(nameOf(1), "LCD White LED       ");
  EXPECT_EQ(nameOf(2), "LCD Wide Gamut      ");
  EXPECT_EQ(nameOf(96), "Last Slot Name Full ");
  EXPECT_EQ(static_cast<std::uint8_t>(nameOf(4)[10]), 0xFF) << "blank";
  EXPECT_EQ(static_cast<std::uint8_t>(nameOf(95)[10]), 0xFF) << "blank";
}

TEST_F(K10MeterTest, SendsMatrixRecordsInBothLayouts) {
  // Slot 13 is asked for with a carriage return as its slot byte.
  meter.matrices().store(13, K10Matrix{"CR Slot", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}});
  for (const int slot : {1, 2, 5, 13}) {
    SCOPED_TRACE(slot);
    const K10Matrix& stored = *meter.matrices().slot(slot);
    EXPECT_EQ(exchange("D1", 2, 2), (Bytes{'D', '1'}));
    const Bytes record = exchange(Bytes{static_cast<std::uint8_t>(slot)}, 131, 2);
    ASSERT_EQ(record.size(), 131u);
    EXPECT_EQ(record[21] == 'C', stored.storedAsDoubles);
    for (std::size_t i = 0; i < 9; ++i) {
      const double value = stored.storedAsDoubles ? decodeK10Double(&record[24 + 8 * i])
                                                  : decodeK10Calibration(&record[101 + 3 * i]);
      EXPECT_NEAR(value, stored.matrix[i], stored.storedAsDoubles ? 0.0 : 4e-5) << i;
    }
    if (!stored.storedAsDoubles) {
      EXPECT_NEAR(decodeK10Calibration(&record[62]), 100.0, 0.01) << "reference white Y";
    }
  }
}

TEST_F(K10MeterTest, MeasurementRepliesDecodeToTheLight) {
  struct Case {
    const char* name;
    Xyz light;
    std::array<int, 3> ranges;
    char status;
  };
  const Case cases[] = {
      {"white", {428.0, 450.0, 490.0}, {4, 4, 4}, '0'},
      {"grey", {9.5, 10.0, 10.9}, {3, 3, 3}, '0'},
      {"near black", {0.28, 0.3, 0.33}, {1, 1, 1}, '0'},
      {"dark", {0.004, 0.005, 0.006}, {1, 1, 1}, 'L'},
      {"glare", {4800.0, 5200.0, 5600.0}, {6, 6, 6}, 'v'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    light.light = c.light;
    exchange("N5", 15);  // the first answer may be an older measurement
    loop.sleep(600);
    const Bytes reply = exchange("N5", 15);
    ASSERT_EQ(reply.size(), 15u);
    EXPECT_EQ(text(reply, 0, 2), "N5");
    EXPECT_NEAR(decodeK10Measurement(&reply[2]), c.light.X, c.light.X * 4e-5);
    EXPECT_NEAR(decodeK10Measurement(&reply[5]), c.light.Y, c.light.Y * 4e-5);
    EXPECT_NEAR(decodeK10Measurement(&reply[8]), c.light.Z, c.light.Z * 4e-5);
    EXPECT_EQ(decodeK10Ranges(reply[11]), c.ranges);
    EXPECT_EQ(reply[13], c.status);
  }
}

TEST_F(K10MeterTest, TheFirstAnswerAfterAChangeIsStale) {
  exchange("N5", 15);
  loop.sleep(500);
  light.light = {1.0, 2.0, 3.0};
  const Bytes stale = exchange("N5", 15);
  loop.sleep(K10Meter::measuringCycle(100.0));
  const Bytes fresh = exchange("N5", 15);
  EXPECT_NEAR(decodeK10Measurement(&stale[5]), 100.0, 0.01);
  EXPECT_NEAR(decodeK10Measurement(&fresh[5]), 2.0, 0.001);
}

TEST_F(K10MeterTest, FaultsBendTheReplies) {
  exchange("N5", 15);
  meter.setFault(MeterFault::ErrorReply, 1);
  EXPECT_EQ(exchange("N5", 15)[13], 'X');
  meter.setFault(MeterFault::Truncated, 1);
  EXPECT_EQ(exchange("P0", 21).size(), 10u) << "the driver gives up after 3 s";
  meter.setFault(MeterFault::Silence, 1);
  EXPECT_TRUE(exchange("N5", 15).empty());
  meter.setFault(MeterFault::Late, 1);
  EXPECT_TRUE(exchange("N5", 15).empty());
  loop.sleep(FaultSwitch::kDefaultLateBy);
  EXPECT_EQ(exchange("N5", 15).size(), 15u) << "the late reply is dropped before the next";
}

TEST_F(K10MeterTest, LeavesOtherCommandsUnanswered) {
  EXPECT_TRUE(exchange("Q9", 2).empty());
  EXPECT_EQ(exchange(Bytes{}, 1).size(), 0u);
  EXPECT_EQ(exchange("P0", 21).size(), 21u);
}

}  // namespace
}  // namespace tintra::sim
