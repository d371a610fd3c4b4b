// Reading and writing a monitor's EEPROM colour data against simulated monitors.
#include "monitor/eeprom_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "monitor/monitor_commands.h"
#include "simulated_monitor_bench.h"

namespace tintra {
namespace {

using Command = MonitorCommand;
using sim::MonitorFault;

constexpr int kCalibrating = 10;

// Gives a monitor colour data of its own, as a calibration would, and saves it.
void calibrate(SimulatedMonitorBench& bench, VirtualEventLoop& loop) {
  auto& m = bench.monitor;
  SendMonitorCommand(m, kCalibrating, Command::SetColorTemperature, 0x8000 | 3200, 100);
  SendMonitorCommand(m, kCalibrating, Command::RgbGain, 250 | 120 << 8 | 40 << 16, 100);
  SendMonitorCommand(m, kCalibrating, Command::SetMonitorColorSpace, 4, 100);
  SendMonitorCommand(m, kCalibrating, Command::SetColorTemperature, 0x8000 | 11000, 100);
  SendMonitorCommand(m, kCalibrating, Command::RgbGain, 230 | 240 << 8 | 190 << 16, 100);
  std::array<std::uint16_t, 256> table{};
  for (int code = 0; code < 256; ++code)
    table[code] = static_cast<std::uint16_t>(35 + 40000.0 * std::pow(code / 255.0, 2.3));
  for (const int space : {0, 4}) {
    SendMonitorCommand(m, kCalibrating, Command::SetNativeColorSpace, space, 100);
    for (int offset = 0; offset < 256; offset += 4) {
      SendGammaChunk(m, kCalibrating, table, offset);
      loop.sleep(80);
    }
  }
  SendMonitorCommand(m, kCalibrating, Command::SetBacklight, 67, 100);
  SendMonitorCommand(m, kCalibrating, Command::WriteDefaultPanelGamma, 231 | 9 << 16, 100);
  SendMonitorCommand(m, kCalibrating, Command::SaveEeprom, 0xFF, 1000);
}

class EepromTransfer : public ::testing::Test {
 protected:
  VirtualEventLoop loop;
  SimulatedMonitorBench source{loop, 1, {"ZNK24-OX3 V2.14", "OX3-24HD", "SOURCE001"}};
  SimulatedMonitorBench target{loop, 2, {"QRT27-OX3 V1.02", "OX3-27UH", "TARGET001"}};
  std::vector<std::size_t> progress;
  EepromProgress record = [this](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 1485u);
    progress.push_back(done);
  };
};

TEST_F(EepromTransfer, CopyCarriesColourDataToAnotherMonitor) {
  calibrate(source, loop);
  source.device.restart();
  ASSERT_NE(source.panel.calibration(), target.panel.calibration());

  EepromImage image;
  ASSERT_TRUE(ReadEepromImage(source.monitor, image, record));
  EXPECT_EQ(image.sourceModel, "OX3-24HD   ");
  ASSERT_EQ(progress.size(), 1486u);
  EXPECT_EQ(progress.front(), 0u);
  EXPECT_EQ(progress.back(), 1485u);
  for (std::size_t i = 0; i < image.third.size(); ++i)
    EXPECT_EQ(image.third[i], source.device.eeprom().read(static_cast<std::uint16_t>(0x1800 + i)));
  // 1485 exchanges of 8 bytes out and 2 back at 9600 baud, polled every 2 ms.
  EXPECT_LT(loop.now(), 1485 * 30);

  progress.clear();
  const Millis start = loop.now();
  ASSERT_TRUE(WriteEepromImage(target.monitor, image, record));
  EXPECT_GE(loop.now() - start, 1485 * 20);
  EXPECT_EQ(progress.back(), 1485u);
  loop.runFor(100);
  target.device.restart();

  EXPECT_EQ(target.panel.calibration(), source.panel.calibration());
  EXPECT_EQ(target.device.eeprom().modelText(), "OX3-24HD ");
  EXPECT_EQ(target.device.calibrationId(), "TARGET001");  // identity is not colour data
  // The same picture settings now give the same light on both.
  for (auto* bench : {&source, &target}) {
    SendMonitorCommand(bench->monitor, kCalibrating, Command::SetMonitorColorSpace, 4, 100);
    SendMonitorCommand(bench->monitor, kCalibrating, Command::SetColorTemperature, 0x8000 | 11000,
                       100);
    SendMonitorCommand(bench->monitor, kCalibrating, Command::DrawPattern,
                       200 | 150 << 8 | 100 << 16, 2000);
  }
  EXPECT_NEAR(target.panel.steadyLight().Y, source.panel.steadyLight().Y, 1e-9);
  EXPECT_NEAR(target.panel.steadyLight().X, source.panel.steadyLight().X, 1e-9);
  EXPECT_EQ(target.device.rejectedFrames(), 0);
}

TEST_F(EepromTransfer, MonitorFallingSilentLeavesTheImageAsItWas) {
  EepromImage image;
  image.first.fill(0x11);
  image.sourceModel = "PREVIOUS   ";
  const EepromImage before = image;
  // Silent about two seconds in: within the first range, after 0x0026.
  loop.scheduleDeviceEvent(2000, [&] { source.device.setFault(MonitorFault::Silent); });
  EXPECT_FALSE(ReadEepromImage(source.monitor, image, record));
  EXPECT_EQ(image, before);
  ASSERT_EQ(source.log.lines.size(), 1u);
  const std::string& line = source.log.lines[0];
  EXPECT_EQ(line.rfind("SYS:EEPROM read stopped: no reply at address 0x", 0), 0u) << line;
  const auto address = std::stoul(line.substr(line.size() - 4), nullptr, 16);
  EXPECT_EQ(address, 0x0020 + progress.back());  // the byte after the last one read
  EXPECT_GT(address, 0x0030u);
}

TEST_F(EepromTransfer, BadRepliesAndLostPortsStopTheReadCleanly) {
  struct Case {
    MonitorFault fault;
    std::string message;
  };
  const std::vector<Case> cases = {
      {MonitorFault::Garbage, "SYS:EEPROM read stopped: invalid reply at address 0x0020"},
      {MonitorFault::ErrorReply, "SYS:EEPROM read stopped: invalid reply at address 0x0020"},
      {MonitorFault::Truncated, "SYS:EEPROM read stopped: no reply at address 0x0020"},
      {MonitorFault::Late, "SYS:EEPROM read stopped: no reply at address 0x0020"},
      {MonitorFault::Disconnected,
       "SYS:EEPROM read stopped: monitor port failed at address 0x0020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    source.log.lines.clear();
    source.device.setLateReplyDelay(1500);
    source.device.setFault(c.fault);
    EepromImage image;
    const Millis start = loop.now();
    EXPECT_FALSE(ReadEepromImage(source.monitor, image, record));
    EXPECT_LE(loop.now() - start, 1100);
    EXPECT_EQ(image, EepromImage{});
    EXPECT_EQ(source.log.lines, std::vector{c.message});
    source.device.setFault(MonitorFault::None);
    loop.runFor(2000);
    if (c.fault == MonitorFault::Disconnected) {
      Close(source.link);
      Open(source.link, source.opener);
    }
  }
}

TEST_F(EepromTransfer, WriteStopsWhenThePortDisappears) {
  EepromImage image;
  loop.scheduleDeviceEvent(5000, [&] { target.device.setFault(MonitorFault::Disconnected); });
  EXPECT_FALSE(WriteEepromImage(target.monitor, image, record));
  ASSERT_EQ(target.log.lines.size(), 1u);
  EXPECT_EQ(
      target.log.lines[0].rfind("SYS:EEPROM write stopped: monitor port failed at address 0x", 0),
      0u);
  EXPECT_LT(progress.back(), 1485u);
}

}  // namespace
}  // namespace tintra
