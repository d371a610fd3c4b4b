// Queries and commands against the simulated monitor, and what its faults leave the program.
#include <gtest/gtest.h>

#include "monitor/monitor_commands.h"
#include "monitor/monitor_reply.h"
#include "simulated_monitor_bench.h"

namespace tintra {
namespace {

using Command = MonitorCommand;
using sim::MonitorFault;

class MonitorQueries : public ::testing::Test {
 protected:
  // Sends `query`, waits as the procedures do and reads the reply.
  Bytes ask(MonitorCommand query, Millis wait = 200) {
    ReadMonitorReply(bench.monitor);  // whatever came unasked
    EXPECT_TRUE(QueryMonitor(bench.monitor, query));
    loop.sleep(wait);
    return ReadMonitorReply(bench.monitor);
  }

  VirtualEventLoop loop;
  SimulatedMonitorBench bench{loop, 7, {"ZNK24-OX3 V2.14 (sim)", "OX3-24HD", "CAL000042"}};
};

TEST_F(MonitorQueries, RepliesCarryTheMonitorsState) {
  EXPECT_EQ(DecodeVersionReply(ask(Command::GetMonitorVersion)), "ZNK24-OX3 V2.14 (sim)");
  EXPECT_EQ(DecodeCalibrationIdReply(ask(Command::GetMonitorCalibrationId)), "CAL000042");
  EXPECT_EQ(DecodeBacklightReply(ask(Command::GetBacklight)), 80);
  SendMonitorCommand(bench.monitor, 10, Command::SetBacklight, 95, 10);
  EXPECT_EQ(DecodeBacklightReply(ask(Command::GetBacklight)), 95);

  SendMonitorCommand(bench.monitor, 10, Command::SetColorTemperature, 0x8000 | 9300, 1000);
  SendMonitorCommand(bench.monitor, 10, Command::RgbGain, 201 | 182 << 8 | 163 << 16, 10);
  PurgeMonitorLink(bench.monitor);
  EXPECT_EQ(DecodeRgbGainReply(ask(Command::GetRgbGain, 300)), (GainTriple{201, 182, 163}));
  SendMonitorCommand(bench.monitor, 10, Command::SetColorTemperature, 0x8000 | 6500, 1000);
  EXPECT_NE(DecodeRgbGainReply(ask(Command::GetRgbGain)), (GainTriple{201, 182, 163}));

  EXPECT_EQ(DecodeStatusReply(ask(Command::GetMonitorStatus)), 1);
  SendMonitorCommand(bench.monitor, 21, Command::SetInputSource, 10, 10);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetInputSource)), 10);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetMonitorStatus)),
            0);  // still locking on to the new input
  loop.sleep(2000);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetMonitorStatus)), 1);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetPatternStatus)), 1);
  SendMonitorCommand(bench.monitor, 21, Command::StartAutoColorCalibration, 1, 10);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetPatternStatus)), 0);
  loop.sleep(3000);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetPatternStatus)), 1);

  EXPECT_FALSE(SendMonitorCommand(bench.monitor, 0, Command::SetMonitorCalibrationId, 0, 0));
  SetMonitorCalibrationId(bench.monitor, "NEW-ID");
  loop.sleep(500);
  EXPECT_EQ(DecodeCalibrationIdReply(ask(Command::GetMonitorCalibrationId)), "NEW-ID");
  EXPECT_FALSE(ask(Command::Poll).empty());
  EXPECT_EQ(bench.device.rejectedFrames(), 0);
  EXPECT_EQ(bench.link.readError, 0);
}

TEST_F(MonitorQueries, RepliesArriveAtTheLinesSpeed) {
  QueryMonitor(bench.monitor, Command::GetRgbGain);
  loop.sleep(9);  // 5 bytes out (5.2 ms), processing, 5 bytes back (5.2 ms): not all there yet
  EXPECT_LT(ReadMonitorReply(bench.monitor).size(), 5u);
  loop.sleep(20);
  EXPECT_GT(ReadMonitorReply(bench.monitor).size(), 0u);
}

TEST_F(MonitorQueries, FaultsLeaveNoValueAndNeverHang) {
  struct Case {
    MonitorFault fault;
    bool anyBytes;
  };
  const Case cases[] = {
      {MonitorFault::Silent, false},    {MonitorFault::Garbage, true},
      {MonitorFault::Truncated, true},  {MonitorFault::Late, false},
      {MonitorFault::ErrorReply, true}, {MonitorFault::Disconnected, false},
  };
  // Late enough that no late reply is taken for a later query's (which the program cannot tell).
  bench.device.setLateReplyDelay(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    bench.device.setFault(c.fault);
    for (const auto query : {Command::GetMonitorVersion, Command::GetMonitorCalibrationId,
                             Command::GetBacklight, Command::GetRgbGain, Command::GetInputSource,
                             Command::GetMonitorStatus, Command::GetPatternStatus}) {
      const Bytes reply = ask(query);
      EXPECT_EQ(!reply.empty(), c.anyBytes);
      EXPECT_EQ(DecodeVersionReply(reply), std::nullopt);
      EXPECT_EQ(DecodeCalibrationIdReply(reply), std::nullopt);
      EXPECT_EQ(DecodeBacklightReply(reply), std::nullopt);
      EXPECT_EQ(DecodeRgbGainReply(reply), std::nullopt);
      EXPECT_EQ(DecodeStatusReply(reply), std::nullopt);
    }
    EXPECT_EQ(bench.link.readError, c.fault == MonitorFault::Disconnected ? 1 : 0);
    bench.device.setFault(MonitorFault::None);
    loop.sleep(6000);  // late replies land here
    PurgeMonitorLink(bench.monitor);
  }
  EXPECT_EQ(DecodeBacklightReply(ask(Command::GetBacklight)), 80);  // all well again
}

TEST_F(MonitorQueries, NoInputSignal) {
  bench.device.setFault(MonitorFault::NoInputSignal);
  EXPECT_EQ(DecodeStatusReply(ask(Command::GetMonitorStatus)), 0);
  EXPECT_FALSE(ask(Command::Poll).empty());
  SendMonitorCommand(bench.monitor, 0, Command::DrawPattern, 0xFFFFFF, 500);
  EXPECT_GT(bench.panel.measure().Y, 100.0);  // the pattern generator still draws
}

}  // namespace
}  // namespace tintra
