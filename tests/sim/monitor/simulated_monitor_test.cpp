// The simulated monitor on its wire: frames drive the panel, queries get replies, faults show.
#include "sim/monitor/simulated_monitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"

namespace tintra::sim {
namespace {

class SimulatedMonitorTest : public ::testing::Test {
 protected:
  SimulatedMonitorTest() {
    opener.attach("SIM Monitor", monitor.wire());
    link.portName = "SIM Monitor";
    EXPECT_TRUE(Open(link, opener));
  }

  void send(const Bytes& frame, Millis wait = 50) {
    Write(link, frame);
    loop.runFor(wait);
  }
  Bytes received() {
    Bytes all;
    std::uint8_t buffer[SerialLink::kReadChunk];
    std::size_t count = 0;
    while (Read(link, buffer, count) && count > 0) all.insert(all.end(), buffer, buffer + count);
    return all;
  }
  Bytes ask(std::uint8_t code, Millis wait = 200) {
    received();
    send({0xF4, 0x89, 0xFF, 0xFE, code}, wait);
    return received();
  }

  VirtualEventLoop loop;
  Panel panel{loop, 5};
  SimulatedMonitor monitor{loop, panel, 5, {"ZNK24-OX3 V2.14 (sim)", "OX3-24HD", "CAL000007"}};
  InProcessPortOpener opener;
  SerialLink link;
};

TEST_F(SimulatedMonitorTest, CommandsDriveThePanel) {
  struct Case {
    Bytes frame;
    std::function<bool(const Panel&)> holds;
  };
  const std::vector<Case> cases = {
      {{0xF7, 0x88, 0xFF, 0xFE, 0x00, 0xFF, 0x80, 0x00},
       [](const Panel& p) { return p.source() == PictureSource::FullField; }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x0C, 0x01},
       [](const Panel& p) { return p.colorProcessingDisabled(); }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x0C, 0x00},
       [](const Panel& p) { return !p.colorProcessingDisabled(); }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x21, 0x05}, [](const Panel& p) { return p.colorSpace() == 5; }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x22, 0x03},
       [](const Panel& p) { return p.gammaMeasurement() && p.gammaUploadColorSpace() == 3; }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x09, 0x32},
       [](const Panel& p) { return p.calibration().backlight == 50; }},
      {{0xF6, 0x88, 0xFF, 0xFE, 0x01, 0x80, 0x8C},  // 0x8C80: 3200 K with bit 15
       [](const Panel& p) { return p.whitePreset() == 0; }},
      {{0xF7, 0x88, 0xFF, 0xFE, 0x03, 10, 20, 30},
       [](const Panel& p) {
         return p.whiteGains() == RgbGains{10, 20, 30};
       }},
      {{0xF7, 0x88, 0xFF, 0xFE, 0x02, 40, 50, 60},
       [](const Panel& p) {
         return p.nativeGains() == RgbGains{40, 50, 60};
       }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x0A, 0x10},
       [](const Panel& p) { return p.calibration().gammaCode == 16; }},
      {{0xF7, 0x88, 0xFF, 0xFE, 0x0B, 0xDC, 0x00, 0x09},
       [](const Panel& p) {
         return p.calibration().panelGammaTimes100 == 220 && p.calibration().panelGammaOffset == 9;
       }},
      {{0xFD, 0x88, 0xFF, 0xFE, 0x0D, 0x08, 1, 0, 2, 0, 3, 0, 0x10, 0x27},
       [](const Panel& p) {
         const auto& table = p.calibration().gammaTables[3];
         return table && (*table)[8] == 1 && (*table)[11] == 10000;
       }},
      {{0xF6, 0x88, 0xFF, 0xFE, 0x14, 0xFF, 0x03},
       [](const Panel& p) { return p.source() == PictureSource::GammaLevel; }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x08, 0x02},
       [](const Panel& p) { return p.source() == PictureSource::CustomPattern; }},
      {{0xF5, 0x88, 0xFF, 0xFE, 0x05, 0x03}, [](const Panel& p) { return p.marker() == 3; }},
      {{0xF3, 0xEE, 0xFF, 0x01}, [](const Panel& p) { return p.paused(); }},
      {{0xF3, 0xEE, 0xFF, 0x00},
       [](const Panel& p) { return !p.paused() && p.source() == PictureSource::Video; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.frame));
    send(c.frame);
    EXPECT_TRUE(c.holds(panel));
  }
  send({0xF5, 0x88, 0xFF, 0xFE, 0x11, 0x01});
  EXPECT_TRUE(monitor.calibrationExecution());
  EXPECT_EQ(monitor.rejectedFrames(), 0);
  EXPECT_EQ(monitor.frames().size(), cases.size() + 1);
}

TEST_F(SimulatedMonitorTest, FrameHistoryStaysBoundedOverALongRun) {
  // A pause frame, as a long run of polls would send it; straight to the monitor, for speed.
  const Bytes frame{0xF3, 0xEE, 0xFF, 0x00};
  for (std::size_t i = 0; i < 3 * SimulatedMonitor::kFrameHistory; ++i)
    monitor.receiveFromHost(frame);
  EXPECT_GE(monitor.frames().size(), SimulatedMonitor::kFrameHistory);
  EXPECT_LE(monitor.frames().size(), 2 * SimulatedMonitor::kFrameHistory);
  EXPECT_EQ(monitor.rejectedFrames(), 0);
}

TEST_F(SimulatedMonitorTest, QueriesAnswerInTheirFormats) {
  const std::string version = "ZNK24-OX3 V2.14 (sim)";
  Bytes longVersion{0xFF, 0x07, static_cast<std::uint8_t>(version.size())};
  longVersion.insert(longVersion.end(), version.begin(), version.end());
  EXPECT_EQ(ask(0x07), longVersion);
  EXPECT_EQ(ask(0x06), (Bytes{0xFA, 0x06, 'C', 'A', 'L', '0', '0', '0', '0', '0', '7'}));
  EXPECT_EQ(ask(0x09), (Bytes{0xF2, 0x09, 80}));
  send({0xF6, 0x88, 0xFF, 0xFE, 0x01, 0x64, 0x99});
  send({0xF7, 0x88, 0xFF, 0xFE, 0x03, 200, 190, 180});
  EXPECT_EQ(ask(0x03), (Bytes{0xF4, 0x03, 200, 190, 180}));
  EXPECT_EQ(ask(0x01), (Bytes{0xF3, 0x01, 0x64, 0x99}));
  EXPECT_EQ(ask(0x0E), (Bytes{0xF2, 0x0E, 11}));
  EXPECT_EQ(ask(0x10), (Bytes{0xF2, 0x10, 1}));
  EXPECT_EQ(ask(0x12), (Bytes{0xF2, 0x12, 1}));
  EXPECT_EQ(ask(0x0A), (Bytes{0xF2, 0x0A, 14}));
  EXPECT_EQ(ask(0x17), (Bytes{0xF2, 0x17, 8}));
  received();
  send({0xF1, 0x9B});
  EXPECT_EQ(received(), (Bytes{0xF2, 0x9B, 1}));
  send({0xF7, 0x1B, 0xFF, 0xA0, 0x00, 0x21, 0x00, 0x26});
  EXPECT_EQ(received(), (Bytes{0xF1, 'O'}));

  VirtualEventLoop otherLoop;
  Panel otherPanel(otherLoop);
  SimulatedMonitor shortVersion(otherLoop, otherPanel, 1, {"QRT 1.0", "M", "I"});
  InProcessPortOpener otherOpener;
  otherOpener.attach("other", shortVersion.wire());
  SerialLink other;
  other.portName = "other";
  ASSERT_TRUE(Open(other, otherOpener));
  Write(other, Bytes{0xF4, 0x89, 0xFF, 0xFE, 0x07});
  otherLoop.runFor(100);
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  ASSERT_TRUE(Read(other, buffer, count));
  EXPECT_EQ(Bytes(buffer, buffer + count), (Bytes{0xF8, 0x07, 'Q', 'R', 'T', ' ', '1', '.', '0'}));
}

TEST_F(SimulatedMonitorTest, SavedSettingsSurviveARestartAndUnsavedOnesDoNot) {
  const RgbGains factory = panel.whiteGains();
  send({0xF7, 0x88, 0xFF, 0xFE, 0x03, 1, 2, 3});
  send({0xF5, 0x88, 0xFF, 0xFE, 0x04, 0x00});  // without bit 7 nothing is stored
  monitor.restart();
  EXPECT_EQ(panel.whiteGains(), factory);

  send({0xF5, 0x88, 0xFF, 0xFE, 0x21, 0x02});
  send({0xF7, 0x88, 0xFF, 0xFE, 0x03, 1, 2, 3});
  send({0xF5, 0x88, 0xFF, 0xFE, 0x09, 0x40});
  send({0xF5, 0x88, 0xFF, 0xFE, 0x04, 0xFF});
  monitor.restart();
  EXPECT_EQ(panel.whiteGains(), factory);  // colour space 0 again after the restart
  send({0xF5, 0x88, 0xFF, 0xFE, 0x21, 0x00});
  EXPECT_EQ(panel.whiteGains(), factory);
  send({0xF5, 0x88, 0xFF, 0xFE, 0x21, 0x02});
  EXPECT_EQ(panel.whiteGains(), (RgbGains{1, 2, 3}));
  EXPECT_EQ(panel.calibration().backlight, 0x40);

  send({0xFD, 0x88, 0xFF, 0xFE, 0x06, 'N', 'E', 'W', 0, 0, 0, 0, 0, 0});
  monitor.restart();
  EXPECT_EQ(monitor.calibrationId(), "NEW");  // the ID is stored at once
}

// Only the writes of what the monitor keeps are lost or corrupted; the rest works as before.
TEST_F(SimulatedMonitorTest, WriteFaultsTouchOnlyWhatTheMonitorKeeps) {
  const RgbGains factory = panel.whiteGains();
  const std::uint8_t byte = monitor.eeprom().read(0x1800);
  monitor.setFault(MonitorFault::DropWrites);
  send({0xF7, 0x88, 0xFF, 0xFE, 0x03, 1, 2, 3});
  send({0xF8, 0x1A, 0xFF, 0xA0, 0x00, 0x03, 0x18, 0x00, static_cast<std::uint8_t>(byte ^ 0x80)});
  send({0xFD, 0x88, 0xFF, 0xFE, 0x06, 'N', 'E', 'W', 0, 0, 0, 0, 0, 0});
  send({0xF5, 0x88, 0xFF, 0xFE, 0x09, 0x40});  // the backlight is not among them
  EXPECT_EQ(panel.whiteGains(), factory);
  EXPECT_EQ(monitor.eeprom().read(0x1800), byte);
  EXPECT_EQ(monitor.calibrationId(), "CAL000007");
  EXPECT_EQ(panel.calibration().backlight, 0x40);
  EXPECT_EQ(ask(0x03), (Bytes{0xF4, 0x03, factory.red, factory.green, factory.blue}));

  monitor.setFault(MonitorFault::CorruptWrites);
  send({0xF7, 0x88, 0xFF, 0xFE, 0x03, 10, 20, 30});
  send({0xF8, 0x1A, 0xFF, 0xA0, 0x00, 0x03, 0x18, 0x00, 0x40}, 100);
  send({0xFD, 0x88, 0xFF, 0xFE, 0x06, 'N', 'E', 'W', 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(panel.whiteGains(), (RgbGains{11, 20, 30}));
  EXPECT_EQ(monitor.eeprom().read(0x1800), 0x41);
  EXPECT_EQ(monitor.calibrationId(), "OEW");
}

TEST_F(SimulatedMonitorTest, FaultsShapeTheReplies) {
  struct Case {
    MonitorFault fault;
    std::function<bool(const Bytes&)> holds;
  };
  const std::vector<Case> cases = {
      {MonitorFault::None,
       [](const Bytes& b) {
         return b == Bytes{0xF2, 0x09, 80};
       }},
      {MonitorFault::Silent, [](const Bytes& b) { return b.empty(); }},
      {MonitorFault::Truncated, [](const Bytes& b) { return b == Bytes{0xF2}; }},
      {MonitorFault::ErrorReply, [](const Bytes& b) { return b == Bytes{0x15}; }},
      {MonitorFault::Late, [](const Bytes& b) { return b.empty(); }},
      {MonitorFault::Garbage,
       [](const Bytes& b) {
         return b.size() == 3 && std::none_of(b.begin(), b.end(), [](auto x) { return x >= 0xF0; });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    monitor.setFault(c.fault);
    EXPECT_TRUE(c.holds(ask(0x09)));
  }
  loop.runFor(1000);
  EXPECT_EQ(received(), (Bytes{0xF2, 0x09, 80}));  // the late reply, garbage excepted
  monitor.setFault(MonitorFault::None);

  monitor.setFault(MonitorFault::Disconnected);
  EXPECT_FALSE(Write(link, Bytes{0xF1, 0x9B}));
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  EXPECT_FALSE(Read(link, buffer, count));
  monitor.setFault(MonitorFault::None);
  EXPECT_EQ(ask(0x09), (Bytes{0xF2, 0x09, 80}));
}

double chromaticityDistance(const Xyz& a, const Xyz& b) {
  const double sa = a.X + a.Y + a.Z, sb = b.X + b.Y + b.Z;
  return std::hypot(a.X / sa - b.X / sb, a.Y / sa - b.Y / sb);
}

TEST_F(SimulatedMonitorTest, TheAutoColorCalibrationTrimsTheAnalogueInputItWatches) {
  send({0xF3, 0xEE, 0xFF, 0x01});  // a still picture, so that only the input changes it
  const Xyz digital = panel.steadyLight();
  send({0xF5, 0x88, 0xFF, 0xFE, 0x0E, 10});      // RGB
  EXPECT_EQ(ask(0x10), (Bytes{0xF2, 0x10, 0}));  // the signal is not yet locked
  loop.runFor(1500);
  EXPECT_EQ(ask(0x10), (Bytes{0xF2, 0x10, 1}));
  const Xyz untrimmed = panel.steadyLight();
  EXPECT_GT(std::abs(untrimmed.Y / digital.Y - 1.0) + chromaticityDistance(untrimmed, digital),
            0.01);

  send({0xF5, 0x88, 0xFF, 0xFE, 0x0F, 0x01});
  EXPECT_TRUE(monitor.autoColorCalibrationRunning());
  EXPECT_EQ(ask(0x12), (Bytes{0xF2, 0x12, 0}));  // the pattern generator is busy meanwhile
  loop.runFor(3000);
  EXPECT_EQ(ask(0x12), (Bytes{0xF2, 0x12, 1}));
  const Xyz trimmed = panel.steadyLight();
  EXPECT_NEAR(trimmed.Y / digital.Y, 1.0, 0.003);
  EXPECT_LT(chromaticityDistance(trimmed, digital), 0.0005);

  // The trims are the unit's own: kept in its EEPROM through a restart.
  monitor.restart();
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_LT(std::abs(monitor.analogueInputs().residual(InputKind::Rgb, channel, loop.now()).gain),
              0.0005);
}

TEST_F(SimulatedMonitorTest, WithoutASignalTheAutoCalibrationDoesNotStart) {
  monitor.setFault(MonitorFault::NoInputSignal);
  send({0xF5, 0x88, 0xFF, 0xFE, 0x0E, 8});  // YPbPr
  loop.runFor(1500);
  EXPECT_EQ(ask(0x0E), (Bytes{0xF2, 0x0E, 8}));
  EXPECT_EQ(ask(0x10), (Bytes{0xF2, 0x10, 0}));
  send({0xF5, 0x88, 0xFF, 0xFE, 0x0F, 0x01});
  EXPECT_FALSE(monitor.autoColorCalibrationRunning());
}

TEST_F(SimulatedMonitorTest, FramesWaitWhileTheEepromIsProgrammed) {
  received();
  Write(link, Bytes{0xF5, 0x88, 0xFF, 0xFE, 0x04, 0xFF});
  loop.runFor(10);
  EXPECT_TRUE(monitor.busy());
  EXPECT_TRUE(ask(0x09, 20).empty());
  loop.runFor(400);
  EXPECT_FALSE(monitor.busy());
  EXPECT_EQ(received(), (Bytes{0xF2, 0x09, 80}));  // answered late, not lost
  EXPECT_EQ(monitor.rejectedFrames(), 0);
}

TEST_F(SimulatedMonitorTest, NoiseOnTheLineIsSkipped) {
  send({0x00, 0x13, 0x37});              // noise
  Write(link, Bytes{0xF5, 0x88, 0xFF});  // a frame in two writes
  loop.runFor(5);
  send({0xFE, 0x09, 0x20});
  EXPECT_EQ(panel.calibration().backlight, 0x20);
  send({0xF5, 0x88, 0xFF});  // half a frame, and the rest never comes
  loop.runFor(500);
  send({0xF5, 0x88, 0xFF, 0xFE, 0x09, 0x30});
  EXPECT_EQ(panel.calibration().backlight, 0x30);
  EXPECT_EQ(monitor.rejectedFrames(), 2);
  EXPECT_EQ(monitor.frames().size(), 2u);
}

}  // namespace
}  // namespace tintra::sim
