#include "meters/k10/kclmtr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "meter_bench.h"
#include "scripted_k10.h"

namespace tintra {
namespace {

using testing::MeterBench;
using testing::ScriptedK10;

class K10Test : public ::testing::Test {
 protected:
  K10Test() : wire(bench.loop, meter) {
    meter.attach(wire);
    bench.ports.attach("K10", wire);
    meter.names[0] = "Office LCD";
    meter.names[2] = "  Wide  ";
    meter.matrices[0] = {false, {2, 0, 0, 0, 1, 0, 0, 0, 0.5}};
    meter.matrices[2] = {true, {1.0625, -0.25, 0, 0, 1, 0, 0.125, 0, 1}};
    k10.setPort(" \tK10\r\n");
  }

  std::size_t commandCount(const std::string& command) const {
    return static_cast<std::size_t>(
        std::count(meter.commands.begin(), meter.commands.end(), command));
  }

  MeterBench bench;
  ScriptedK10 meter;
  SerialWire wire;
  KClmtr& k10 = bench.k10;
};

TEST_F(K10Test, ConnectIdentifiesAndReadsTheMatrixNames) {
  ASSERT_TRUE(k10.connect());
  EXPECT_EQ(k10.port.portName, "K10");
  EXPECT_EQ(k10.model, "K-10SF");
  EXPECT_EQ(k10.readSerialNumber(), "123456789");
  const auto names = k10.readCalFileNames();
  ASSERT_EQ(names.size(), 97u);
  EXPECT_EQ(names[0], "0 : Factory Cal File");
  EXPECT_EQ(names[1], "1 : Office LCD");
  EXPECT_EQ(names[2], "2 : Blank");
  EXPECT_EQ(names[3], "3 : Wide");
  EXPECT_EQ(names[96], "96 : Blank");
  EXPECT_EQ(k10.calFileID, 0);
  EXPECT_EQ(k10.calFileName, "Factory Cal File");
  EXPECT_EQ(meter.commands, (std::vector<std::string>{"P0", "D7"}));
}

TEST_F(K10Test, UnreadyMeterGetsOneExtraIdentification) {
  meter.models = {"/////", "K-10SF"};
  ASSERT_TRUE(k10.connect());
  EXPECT_EQ(k10.model, "K-10SF");
  EXPECT_EQ(commandCount("P0"), 3u);
}

TEST_F(K10Test, UnknownModelFailsTwiceAndClosesThePort) {
  meter.models = {"CS-200"};
  EXPECT_FALSE(k10.connect());
  EXPECT_EQ(commandCount("P0"), 2u);
  EXPECT_EQ(commandCount("D7"), 0u);
  EXPECT_FALSE(wire.isOpen());
  EXPECT_FALSE(k10.portIsOpen());
  EXPECT_EQ(k10.readSerialNumber(), "");
  EXPECT_EQ(k10.model, "CLOSED");
}

TEST_F(K10Test, TextsAreReadInTheCodePage) {
  struct Case {
    std::string sent;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"\xC4nderung", "\u00C4nderung"},
      {"Caf\xE9 \xBD", "Caf\u00E9 \u00BD"},
      {"A\x1B[31mB\x07", "A?[31mB?"},
      {"Top\r\nFAKE:x", "Top??FAKE:x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    meter.names[0] = c.sent;
    meter.serial = "12345678\xB5";
    ASSERT_TRUE(k10.connect());
    EXPECT_EQ(k10.model, "K-10SF");
    EXPECT_EQ(k10.readSerialNumber(), "12345678\u00B5");
    EXPECT_EQ(k10.readCalFileNames()[1], "1 : " + c.name);
    k10.closeLink();
  }
}

// A port whose line and modem lines were left as some other program set them.
class PortAsFound final : public SerialPort {
 public:
  explicit PortAsFound(LineSettings found) : settings_(found) {}
  bool configure(const LineSettings& settings) override {
    settings_ = settings;
    return true;
  }
  std::optional<Bytes> read(std::size_t) override { return Bytes{}; }
  bool write(std::span<const std::uint8_t>) override { return true; }
  std::size_t bytesWaiting() override { return 0; }
  void purge() override {}
  const LineSettings& settings() const override { return settings_; }

 private:
  LineSettings settings_;
};

TEST(K10SerialPort, SetsTheLineAndKeepsTheModemLinesAsRead) {
  struct Case {
    bool dtr, rts;
  };
  for (const Case c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    serialPort port;
    port.handle = std::make_unique<PortAsFound>(
        LineSettings{38400, 7, kTwoStopBits, kEvenParity, c.dtr, c.rts});
    ASSERT_TRUE(port.configure());
    const LineSettings& applied = port.handle->settings();
    EXPECT_EQ(applied.baudRate, 9600u);
    EXPECT_EQ(applied.dataBits, 8);
    EXPECT_EQ(applied.parity, kNoParity);
    EXPECT_EQ(applied.stopBits, kOneStopBit);
    EXPECT_EQ(applied.dtr, c.dtr);
    EXPECT_EQ(applied.rts, c.rts);
  }
}

TEST_F(K10Test, MatrixSelection) {
  ASSERT_TRUE(k10.connect());
  struct Case {
    int index;
    int calFileID;
    const char* name;
    std::array<double, 3> xyz;  // the reading of X 95, Y 100, Z 108
    bool talksToMeter;
  };
  const Case cases[] = {
      {1, 1, "Office LCD", {190, 100, 54}, true},      // packed layout
      {3, 3, "Wide", {75.9375, 100, 119.875}, true},   // double layout
      {96, 3, "Wide", {75.9375, 100, 119.875}, true},  // out of range: re-applied
      {-1, 3, "Wide", {75.9375, 100, 119.875}, true},
      {2, 0, "Factory Cal File", {95, 100, 108}, false},  // blank name
      {0, 0, "Factory Cal File", {95, 100, 108}, false},
  };
  for (const Case& c : cases) {
    meter.commands.clear();
    k10.selectCalFile(c.index);
    EXPECT_EQ(k10.calFileID, c.calFileID) << c.index;
    EXPECT_EQ(k10.calFileName, c.name) << c.index;
    EXPECT_EQ(commandCount("D1"), c.talksToMeter ? 1u : 0u) << c.index;
    EXPECT_EQ(k10.errorFlags, 0u) << c.index;
    const K10Measurement m = k10.readMeasurement();
    EXPECT_NEAR(m.X, c.xyz[0], 1e-6) << c.index;
    EXPECT_NEAR(m.Y, c.xyz[1], 1e-6) << c.index;
    EXPECT_NEAR(m.Z, c.xyz[2], 1e-6) << c.index;
    EXPECT_EQ(m.uncorrectedX, 95.0) << "before the matrix";
  }
}

TEST_F(K10Test, ReadingDecodesValuesRangesAndStatus) {
  ASSERT_TRUE(k10.connect());
  meter.range = 0xFF;
  meter.status = 'L';
  meter.commands.clear();
  const Millis start = bench.loop.now();
  K10Measurement m = k10.readMeasurement();
  EXPECT_EQ(meter.commands, (std::vector<std::string>{"N5", "N5"}));
  EXPECT_LT(bench.loop.now() - start, 200) << "replies are collected as soon as complete";
  EXPECT_NEAR(m.x, 95.0 / 303.0, 1e-12);
  EXPECT_NEAR(m.y, 100.0 / 303.0, 1e-12);
  EXPECT_GT(m.cct, 6000.0);
  EXPECT_EQ(m.rangeNumbers, (std::array<std::int32_t, 3>{2, 4, 4}));
  EXPECT_EQ(m.sampleCount, 1);
  EXPECT_EQ(m.errorFlags, 0x40u);
  EXPECT_EQ(k10.errorFlags, 0u) << "cleared once copied into the reading";

  // Negative and tiny values are the meter's answer and are kept as they are.
  meter.xyz = {-0.5, 1e-12, 0.25};
  meter.status = '0';
  m = k10.readMeasurement();
  EXPECT_EQ(m.X, -0.5);
  EXPECT_NE(m.Y, 0.0);
  EXPECT_EQ(m.errorFlags & kInvalidTristimulusFlag, 0u);
}

TEST_F(K10Test, TimedOutExchangeSticksUntilReconnected) {
  ASSERT_TRUE(k10.connect());
  meter.silent = true;
  const Millis start = bench.loop.now();
  K10Measurement m = k10.readMeasurement();
  EXPECT_EQ(bench.loop.now() - start, 3000) << "60 polls of 50 ms";
  EXPECT_EQ(m.X, 0.0);
  EXPECT_EQ(m.sampleCount, 0);
  EXPECT_EQ(k10.errorFlags, 2u);

  meter.silent = false;
  m = k10.readMeasurement();
  EXPECT_EQ(m.Y, 0.0) << "the error bit stays set";
  EXPECT_TRUE(k10.portIsOpen());

  k10.closeLink();
  ASSERT_TRUE(k10.connect());
  EXPECT_EQ(k10.readMeasurement().Y, 100.0);
}

TEST_F(K10Test, CloseForgetsTheMeterAndMarksTheModelOnce) {
  ASSERT_TRUE(k10.connect());
  k10.selectCalFile(1);
  k10.closeLink();
  k10.closeLink();
  EXPECT_EQ(k10.model, "K-10SFCLOSED");
  EXPECT_FALSE(k10.portOpen);
  EXPECT_FALSE(wire.isOpen());
  EXPECT_EQ(k10.calFileID, 0);
  EXPECT_EQ(k10.selectedCalFileID, 0);
  EXPECT_EQ(k10.calFileName, "");
  EXPECT_EQ(k10.calFileNames[1], "");
  EXPECT_EQ(k10.calMatrix, K10Matrix{});
  EXPECT_EQ(k10.readMeasurement().sampleCount, 0) << "no port, no reading";
}

TEST_F(K10Test, VanishedPortIsClosedAndCanBeOpenedAgain) {
  ASSERT_TRUE(k10.connect());
  wire.setConnected(false);
  EXPECT_FALSE(k10.portIsOpen());
  EXPECT_FALSE(k10.portOpen);
  wire.setConnected(true);
  EXPECT_TRUE(k10.connect()) << "the old handle must not keep the port busy";
}

TEST_F(K10Test, SessionOpensListsMatricesAndReads) {
  MeterSettings settings;
  settings.type = MeterType::K10;
  settings.portName = "K10";
  settings.deviation = {10, -5, 2};
  MeterSession& session = bench.session;
  session.OpenMeter(settings);
  ASSERT_TRUE(session.state.meterPresent);
  EXPECT_EQ(bench.log.lines.back(), "SYS:Open K10 Serial num(123456789)");

  EXPECT_EQ(session.InitializeMeter(settings), 500);
  const auto& items = bench.calFileBox.items();
  ASSERT_EQ(items.size(), 100u);
  EXPECT_EQ(items[1], "1 : Office LCD");
  EXPECT_EQ(items[93], "93 : Blank");
  EXPECT_EQ(items[94], "94 : Reserved");
  EXPECT_EQ(items[99], "99 : Reserved");
  EXPECT_EQ(bench.calFileBox.selection(), 0);
  EXPECT_EQ(bench.log.lines.back(), "SYS:0");

  const CycleMode mode{.continuously = true};
  EXPECT_EQ(session.RequestReading(settings, mode), (RequestOutcome{NextTick::Completion, 350}));
  const CollectOutcome outcome = session.CollectReading(settings, mode);
  EXPECT_EQ(outcome.status, Collected::Taken);
  EXPECT_EQ(outcome.meterOk, 1);
  const ColorReading& r = session.state.reading;
  EXPECT_NEAR(r.x, 95.0 / 303 + 0.001, 1e-12) << "x and y carry the deviation";
  EXPECT_NEAR(r.y, 100.0 / 303 - 0.0005, 1e-12);
  EXPECT_EQ(r.lv, 100.0) << "the rest is the meter's own record";
  EXPECT_EQ(r.uPrime, session.state.lastMeasurement.uPrime);
  EXPECT_NEAR(session.state.rawLv, 102.0, 1e-12);

  meter.silent = true;
  session.RequestReading(settings, mode);
  EXPECT_EQ(session.CollectReading(settings, mode).meterOk, 0) << "an all-zero record is no reply";
}

}  // namespace
}  // namespace tintra
