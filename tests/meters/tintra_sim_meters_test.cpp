// The CA and K-10 drivers over pseudo-terminals served by tintra-sim, in real time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "meters/k10/kclmtr.h"
#include "meters/meter_session.h"
#include "platform/controls.h"
#include "platform/posix_serial_port.h"
#include "platform/realtime_event_loop.h"
#include "support/simulator_process.h"

namespace tintra {
namespace {

namespace fs = std::filesystem;

class TintraSimMeters : public ::testing::Test {
 protected:
  TintraSimMeters()
      : folder_(fs::temp_directory_path() /
                ("tintra-meters-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        k10(ports, loop),
        session(MeterContext{loop, log, meterLink, ports, k10, nullptr, nullptr,
                             [](int, int, int) {}, calFileBox, measuredData, console}) {
    fs::create_directories(folder_);
    for (int row = 0; row < 7; ++row) measuredData.addRow("");
  }
  ~TintraSimMeters() override { fs::remove_all(folder_); }

  // tintra-sim serving the monitor and a `meterModel` in this test's folder.
  SimulatorProcess serve(const std::string& meterModel) {
    return SimulatorProcess(TINTRA_SIM_PATH, folder_,
                            {"--monitor", (folder_ / "monitor").string(), "--meter",
                             meterPath().string(), "--meter-model", meterModel, "--seed", "7"});
  }
  fs::path meterPath() const { return folder_ / "meter"; }

  // Request and completion ticks until one reading has been taken (or a few have failed).
  bool takeReading(const MeterSettings& settings) {
    const CycleMode mode{.continuously = true};
    for (int attempt = 0; attempt < 4; ++attempt) {
      const RequestOutcome request = session.RequestReading(settings, mode);
      loop.runFor(request.delay);
      const CollectOutcome outcome = session.CollectReading(settings, mode);
      if (outcome.status == Collected::Taken && outcome.meterOk > 0) return true;
      loop.runFor(outcome.requestDelay);
    }
    return false;
  }

  void expectPlausibleWhite() const {
    const ColorReading& r = session.state.reading;
    EXPECT_GT(r.lv, 1.0);
    EXPECT_GT(r.x, 0.2);
    EXPECT_LT(r.x, 0.45);
    EXPECT_GT(r.y, 0.2);
    EXPECT_LT(r.y, 0.45);
  }

  fs::path folder_;
  RealTimeEventLoop loop;
  RecordingLog log;
  PosixSerialPortOpener ports;
  SerialLink meterLink;
  KClmtr k10;
  ComboBox calFileBox{1068};
  ListView measuredData{1014};
  std::ostringstream console;
  MeterSession session;
};

TEST_F(TintraSimMeters, Ca310OverAPseudoTerminal) {
  SimulatorProcess simulator = serve("CA-310");
  ASSERT_TRUE(WaitForLink(meterPath())) << simulator.err();
  MeterSettings settings;
  settings.type = MeterType::Ca310;
  settings.portName = meterPath().string();
  settings.dataBits = 7;
  settings.parity = kEvenParity;
  settings.stopBits = kTwoStopBits;
  session.OpenMeter(settings);
  ASSERT_TRUE(session.state.meterPresent) << (log.lines.empty() ? "" : log.lines.back());
  session.SendConnectionSequence(settings);
  session.InitializeMeter(settings);
  loop.runFor(300);
  session.CollectReading(settings, {});  // drains the set-up replies
  ASSERT_TRUE(takeReading(settings));
  expectPlausibleWhite();
  session.CloseMeter(settings);
}

TEST_F(TintraSimMeters, K10OverAPseudoTerminal) {
  SimulatorProcess simulator = serve("K-10");
  ASSERT_TRUE(WaitForLink(meterPath())) << simulator.err();
  MeterSettings settings;
  settings.type = MeterType::K10;
  settings.portName = meterPath().string();
  session.OpenMeter(settings);
  ASSERT_TRUE(session.state.meterPresent);
  EXPECT_FALSE(k10.readSerialNumber().empty());
  session.InitializeMeter(settings);
  EXPECT_EQ(calFileBox.items().size(), 100u);
  ASSERT_TRUE(takeReading(settings));
  expectPlausibleWhite();
  session.CloseMeter(settings);
}

}  // namespace
}  // namespace tintra
