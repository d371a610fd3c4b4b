// Frames and log lines of the monitor commands, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_frames.h"
#include "monitor/packet_template.h"
#include "platform/in_process_serial.h"
#include "platform/virtual_event_loop.h"

namespace tintra {
namespace {

using Command = MonitorCommand;

// Keeps every write that reaches the device end, one entry per write call.
class RecordingPeer final : public SerialPeer {
 public:
  void receiveFromHost(std::span<const std::uint8_t> bytes) override {
    writes.emplace_back(bytes.begin(), bytes.end());
  }
  std::vector<Bytes> writes;
};

class MonitorFrames : public ::testing::Test {
 protected:
  MonitorFrames() : wire(loop, peer) {
    opener.attach("SIM Monitor", wire);
    link.portName = "SIM Monitor";
    EXPECT_TRUE(Open(link, opener));
  }

  // The one frame written since the last call.
  Bytes lastFrame() {
    loop.runFor(100);
    EXPECT_EQ(peer.writes.size(), 1u);
    Bytes frame = peer.writes.empty() ? Bytes{} : peer.writes.back();
    peer.writes.clear();
    return frame;
  }

  VirtualEventLoop loop;
  RecordingPeer peer;
  SerialWire wire;
  InProcessPortOpener opener;
  SerialLink link;
  RecordingLog log;
  MonitorLink monitor{link, loop, log};
};

struct CommandCase {
  MonitorCommand command;
  std::uint32_t value;
  Bytes frame;
  std::optional<std::string> logLine;  // none: not logged
};

TEST_F(MonitorFrames, EachCommandSendsItsFrameAndLogsItsText) {
  const std::vector<CommandCase> cases = {
      {Command::DrawPattern,
       255 | 128 << 8,
       {0xF7, 0x88, 0xFF, 0xFE, 0x00, 0xFF, 0x80, 0x00},
       "CAL: Draw pattern(255,128,0)"},
      {Command::SetColorTemperature,
       0x8000 + 6500,
       {0xF6, 0x88, 0xFF, 0xFE, 0x01, 0x64, 0x99},
       "CAL: Set color temperature(6500)"},
      {Command::SetColorTemperature,
       0x8000 + 11000,
       {0xF6, 0x88, 0xFF, 0xFE, 0x01, 0xF8, 0xAA},
       "CAL: Set color temperature(11000)"},
      {Command::SaveEeprom, 0xFF, {0xF5, 0x88, 0xFF, 0xFE, 0x04, 0xFF}, "CAL: Save eeprom"},
      {Command::SaveEeprom, 0x85, {0xF5, 0x88, 0xFF, 0xFE, 0x04, 0x85}, "CAL: Save eeprom"},
      {Command::GetRgbGain, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x03}, std::nullopt},
      {Command::Poll, 0, {0xF1, 0x9B}, std::nullopt},
      {Command::GetMonitorVersion, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x07}, std::nullopt},
      {Command::Pause, 0, {0xF3, 0xEE, 0xFF, 0x01}, "CAL: Pause"},
      {Command::PlayMonitor, 0, {0xF3, 0xEE, 0xFF, 0x00}, "CAL: Play monitor"},
      {Command::DrawCustomPattern,
       3,
       {0xF5, 0x88, 0xFF, 0xFE, 0x08, 0x03},
       "CAL: Draw custom pattern(3)"},
      {Command::SetMonitorGamma,
       14,
       {0xF5, 0x88, 0xFF, 0xFE, 0x0A, 0x0E},
       "CAL: Set monitor gamma(14)"},
      {Command::RgbGain2,
       0xFFFFFF,
       {0xF7, 0x88, 0xFF, 0xFE, 0x02, 0xFF, 0xFF, 0xFF},
       "CAL: RGB gain(255,255,255)"},
      {Command::RgbGain,
       10 | 20 << 8 | 30 << 16,
       {0xF7, 0x88, 0xFF, 0xFE, 0x03, 10, 20, 30},
       "CAL: RGB gain(10,20,30)"},
      {Command::DrawTargetMarker,
       10,
       {0xF5, 0x88, 0xFF, 0xFE, 0x05, 0x0A},
       "CAL: Draw taget marker"},
      {Command::SetBacklight,
       0x1234,
       {0xF5, 0x88, 0xFF, 0xFE, 0x09, 0x34},
       "CAL: Set backlight(52)"},
      {Command::WriteDefaultPanelGamma,
       220 | 8 << 16,
       {0xF7, 0x88, 0xFF, 0xFE, 0x0B, 0xDC, 0x00, 0x08},
       "CAL: Write default panel gamma(220, 8)"},
      {Command::SetCscGamma, 1, {0xF5, 0x88, 0xFF, 0xFE, 0x0C, 0x01}, "CAL: Set CSC&Gamma(1)"},
      {Command::SetInputSource,
       10,
       {0xF5, 0x88, 0xFF, 0xFE, 0x0E, 0x0A},
       "CAL: Set InputSouce(10)"},
      {Command::StartAutoColorCalibration,
       1,
       {0xF5, 0x88, 0xFF, 0xFE, 0x0F, 0x01},
       "CAL: Start Auto Color Calibration"},
      {Command::CalibrationExecution,
       1,
       {0xF5, 0x88, 0xFF, 0xFE, 0x11, 0x01},
       "CAL: Calibration execution(1)"},
      {Command::DrawGammaPattern,
       0xC000 | 1023,
       {0xF6, 0x88, 0xFF, 0xFE, 0x14, 0xFF, 0xC3},
       "CAL: Draw Gamma pattern(1023)"},
      {Command::SetColorSpaceWhite,
       0x04030201,
       {0xF8, 0x88, 0xFF, 0xFE, 0x15, 1, 2, 3, 4},
       "CAL: Set ColorSpace White(1,2,3,4)"},
      {Command::SetMonitorColorSpace,
       5,
       {0xF5, 0x88, 0xFF, 0xFE, 0x21, 0x05},
       "CAL: Set monitor ColorSpace(5)"},
      {Command::SetNativeColorSpace,
       2,
       {0xF5, 0x88, 0xFF, 0xFE, 0x22, 0x02},
       "CAL: Set Native ColorSpace(2)"},
      {Command::GetBacklight, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x09}, std::nullopt},
      {Command::GetMonitorCalibrationId, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x06}, std::nullopt},
      {Command::GetInputSource, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x0E}, std::nullopt},
      {Command::GetMonitorStatus, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x10}, std::nullopt},
      {Command::GetPatternStatus, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x12}, std::nullopt},
      {Command::GetColorTemperature, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x01}, std::nullopt},
      {Command::GetMonitorGamma, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x0A}, std::nullopt},
      {Command::GetColorSpaceInputLuminance, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x16}, std::nullopt},
      {Command::GetColorSpaceOffset, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x17}, std::nullopt},
      {Command::GetColorSpaceOutputLuminance, 0, {0xF4, 0x89, 0xFF, 0xFE, 0x18}, std::nullopt},
  };
  constexpr int kCalibrating = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    log.lines.clear();
    const Millis before = loop.now();
    ASSERT_TRUE(SendMonitorCommand(monitor, kCalibrating, c.command, c.value, 30));
    EXPECT_EQ(loop.now() - before, 30);
    EXPECT_EQ(lastFrame(), c.frame);
    EXPECT_EQ(log.lines, c.logLine ? std::vector{*c.logLine} : std::vector<std::string>{});
  }
}

TEST_F(MonitorFrames, LogCategoryFollowsTheRunningOperation) {
  SendMonitorCommand(monitor, 0, Command::SetBacklight, 80, 0);
  SendMonitorCommand(monitor, 1, Command::SetBacklight, 80, 0);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"SYS:Set backlight(80)", "MES: Set backlight(80)"}));
}

TEST_F(MonitorFrames, CommandsWithoutATemplateSendNothing) {
  ASSERT_TRUE(SendMonitorCommand(monitor, 0, Command::ChangeMonitorSerialMode, 0, 500));
  EXPECT_EQ(log.lines, std::vector<std::string>{"SYS:Change Monitor's Serial Mode"});
  EXPECT_EQ(loop.now(), 500);
  for (const int number : {14, 22, 29, 35, 99}) {
    SCOPED_TRACE(number);
    EXPECT_FALSE(SendMonitorCommand(monitor, 0, static_cast<MonitorCommand>(number), 0, 500));
  }
  loop.runFor(100);
  EXPECT_TRUE(peer.writes.empty());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(loop.now(), 600);
}

TEST_F(MonitorFrames, QueriesAreSentWithoutLogOrWait) {
  EXPECT_TRUE(QueryMonitor(monitor, Command::GetRgbGain));
  EXPECT_EQ(lastFrame(), (Bytes{0xF4, 0x89, 0xFF, 0xFE, 0x03}));
  EXPECT_FALSE(QueryMonitor(monitor, Command::SetBacklight));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(MonitorFrames, DedicatedFrames) {
  SetMonitorCalibrationId(monitor, "AB12");
  EXPECT_EQ(lastFrame(),
            (Bytes{0xFD, 0x88, 0xFF, 0xFE, 0x06, 0x41, 0x42, 0x31, 0x32, 0, 0, 0, 0, 0}));
  SetMonitorCalibrationId(monitor, "ABCDEFGHIJK");  // only nine characters fit
  EXPECT_EQ(lastFrame(),
            (Bytes{0xFD, 0x88, 0xFF, 0xFE, 0x06, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}));
  SetMonitorCalibrationId(monitor, "Zé");  // one character, low byte of U+00E9
  EXPECT_EQ(lastFrame(), (Bytes{0xFD, 0x88, 0xFF, 0xFE, 0x06, 'Z', 0xE9, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(log.lines.empty());

  std::array<std::uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint16_t>(i * 100);
  Millis before = loop.now();
  ASSERT_TRUE(SendGammaChunk(monitor, 12, table, 252));
  EXPECT_EQ(loop.now(), before);  // no sleep of its own
  EXPECT_EQ(lastFrame(), (Bytes{0xFD, 0x88, 0xFF, 0xFE, 0x0D, 252, 0x70, 0x62, 0xD4, 0x62, 0x38,
                                0x63, 0x9C, 0x63}));
  EXPECT_EQ(log.lines.back(), "CAL: Gamma to Lv 252 = (25200,25300,25400,25500...)");

  before = loop.now();
  SendRgbOffsetZero(monitor, 14);
  EXPECT_EQ(loop.now() - before, 1000);
  EXPECT_EQ(lastFrame(), (Bytes{0xFA, 0x88, 0xFF, 0xFE, 0x20, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(log.lines.back(), "CAL: RGB Offset(0,0,0)");
}

TEST_F(MonitorFrames, GammaChunkBeyondTheTableIsRefused) {
  std::array<std::uint16_t, 256> table{};
  for (const int offset : {-4, 253, 256}) {
    SCOPED_TRACE(offset);
    EXPECT_FALSE(SendGammaChunk(monitor, 12, table, offset));
    EXPECT_EQ(log.lines.back(), "SYS:Gamma to Lv not sent: index " + std::to_string(offset) +
                                    " is outside the table");
  }
  loop.runFor(100);
  EXPECT_TRUE(peer.writes.empty());
}

TEST(MonitorFrameEncoding, EepromFrames) {
  EXPECT_EQ(EncodeEepromReadFrame(0x1801), (Bytes{0xF7, 0x1B, 0xFF, 0xA0, 0x00, 0x21, 0x18, 0x01}));
  EXPECT_EQ(EncodeEepromWriteFrame(0x0248, 0x5A),
            (Bytes{0xF8, 0x1A, 0xFF, 0xA0, 0x00, 0x03, 0x02, 0x48, 0x5A}));
}

TEST(MonitorFrameEncoding, TemplatesStopAtTheEndMarker) {
  PacketTemplate custom;
  custom.entries = {0xF2, monitor::kTemplateAddress, monitor::kTemplateByte3, monitor::kTemplateEnd,
                    0x55};
  EXPECT_EQ(EncodeFrame(custom, 0x42, 0xAB000000), (Bytes{0xF2, 0xFF, 0xAB}));
  EXPECT_EQ(PacketTemplateOf(6), nullptr);
  EXPECT_EQ(PacketTemplateOf(8), nullptr);
  EXPECT_EQ(PacketTemplateOf(10), nullptr);
  ASSERT_NE(PacketTemplateOf(9), nullptr);
  EXPECT_EQ(EncodeFrame(*PacketTemplateOf(9), 0x15, 0x44332211),
            (Bytes{0xF8, 0x88, 0xFF, 0xFE, 0x15, 0x11, 0x22, 0x33, 0x44}));
}

}  // namespace
}  // namespace tintra
