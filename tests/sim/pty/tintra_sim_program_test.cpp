// tintra-sim run as a process, reached over its pseudo-terminals as the program would reach it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../meters/program_link.h"
#include "platform/posix_serial_port.h"
#include "platform/serial_link.h"
#include "support/simulator_process.h"

namespace tintra::sim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TintraSimProgram : public ::testing::Test {
 protected:
  TintraSimProgram()
      : directory(fs::temp_directory_path() / ("tintra-sim-" + std::to_string(::getpid()))) {
    fs::create_directories(directory);
  }
  ~TintraSimProgram() override { fs::remove_all(directory); }

  fs::path directory;
};

// Opens `link` at `line`, sends `request` and collects what comes back within `limit`.
std::string ask(const fs::path& link, const LineSettings& line, const std::string& request,
                std::size_t length, std::chrono::milliseconds limit = 1500ms) {
  PosixSerialPortOpener opener;
  SerialLink serial = linkTo(link.string(), line);
  if (!Open(serial, opener)) return "not opened";
  Write(serial, request);
  std::string reply;
  for (auto waited = 0ms; reply.size() < length && waited < limit; waited += 10ms) {
    std::this_thread::sleep_for(10ms);
    reply += readWaitingText(serial);
  }
  return reply;
}

TEST_F(TintraSimProgram, ServesMonitorAndMeterUntilTerminated) {
  struct Case {
    std::vector<std::string> options;
    LineSettings meterLine;
    std::string request;
    std::string reply;
  };
  const Case cases[] = {
      {{"--meter-model", "CA-410", "--trace"},
       {38400, 7, kTwoStopBits, kEvenParity},
       "COM,1\n",
       "OK00\r\n"},
      {{"--meter-model", "K-10", "--seed", "9", "--panel", "bright", "--panel", "warm"},
       {9600, 8, kOneStopBit, kNoParity},
       "P0\r",
       "P0K-10-A 100234567V2\r"},
      {{"--fault", "meter:error", "--meter-model", "CA-310"},
       {9600, 7, kTwoStopBits, kEvenParity},
       "COM,1\n",
       "ER10\r\n"},
  };
  const fs::path monitorLink = directory / "monitor";
  const fs::path meterLink = directory / "meter";
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::vector<std::string> args{"--monitor", monitorLink.string(), "--meter", meterLink.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SimulatorProcess sim(TINTRA_SIM_PATH, directory, args);
    ASSERT_TRUE(WaitForLink(monitorLink) && WaitForLink(meterLink)) << sim.err();

    const std::string poll = ask(monitorLink, {9600, 8, kOneStopBit, kNoParity}, "\xF1\x9B", 1);
    ASSERT_FALSE(poll.empty());
    EXPECT_GE(static_cast<std::uint8_t>(poll[0]), 0xF0) << "a monitor frame";
    EXPECT_EQ(ask(meterLink, c.meterLine, c.request, c.reply.size()), c.reply);

    sim.terminate();
    EXPECT_EQ(sim.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(monitorLink)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(meterLink)));
    EXPECT_EQ(sim.err(), "");
    const bool traced = c.options[2] == "--trace";
    EXPECT_EQ(sim.out().find("to   CA-410 43 4F 4D 2C 31 0A") != std::string::npos, traced);
    EXPECT_EQ(sim.out().find("to   Monitor F1 9B") != std::string::npos, traced);
  }
}

TEST_F(TintraSimProgram, ServesTheMonitorItIsToldToBeAndRestartsItOnHangup) {
  const fs::path monitorLink = directory / "monitor";
  SimulatorProcess sim(
      TINTRA_SIM_PATH, directory,
      {"--monitor", monitorLink.string(), "--meter", (directory / "meter").string(),
       "--meter-model", "CA-310", "--monitor-id", "OX3-0099", "--model", "OX3-55UHD"});
  ASSERT_TRUE(WaitForLink(monitorLink)) << sim.err();
  const LineSettings line{9600, 8, kOneStopBit, kNoParity};
  EXPECT_EQ(ask(monitorLink, line, "\xF4\x89\xFF\xFE\x06", 10), "\xF9\x06OX3-0099");
  // The model text as an EEPROM copy reads it: its first byte at 0x0026.
  EXPECT_EQ(ask(monitorLink, line, std::string("\xF7\x1B\xFF\xA0\x00\x21\x00\x26", 8), 2), "\xF1O");
  sim.signal(SIGHUP);
  for (int tries = 0; tries < 200 && sim.out().find("monitor restarted") == std::string::npos;
       ++tries)
    std::this_thread::sleep_for(10ms);
  EXPECT_NE(sim.out().find("tintra-sim: monitor restarted"), std::string::npos);
  EXPECT_EQ(ask(monitorLink, line, "\xF4\x89\xFF\xFE\x06", 10), "\xF9\x06OX3-0099");
  sim.terminate();
  EXPECT_EQ(sim.exitStatus(), 0);
}

TEST_F(TintraSimProgram, RejectsBadArgumentsWithOneLine) {
  const std::string monitor = (directory / "monitor").string();
  const std::string meter = (directory / "meter").string();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--monitor", monitor, "--meter", meter},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "CA-999"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--seed", "x"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--seed", "4294967296"},
      {"--monitor", monitor, "--meter", (directory / "." / "monitor").string(), "--meter-model",
       "K-10"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--fault", "meter:melt"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--fault", "panel:late"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--fault", "meter:late@"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--colour"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--panel", "shiny"},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--monitor-id", ""},
      {"--monitor", monitor, "--meter", meter, "--meter-model", "K-10", "--model", "0123456789"},
      {"--monitor"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    SimulatorProcess sim(TINTRA_SIM_PATH, directory, args);
    EXPECT_EQ(sim.exitStatus(), 2);
    const std::string err = sim.err();
    EXPECT_EQ(err.rfind("tintra-sim: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(monitor)));
  }
  SimulatorProcess help(TINTRA_SIM_PATH, directory, {"--help"});
  EXPECT_EQ(help.exitStatus(), 0);
  EXPECT_NE(help.out().find("Usage: tintra-sim"), std::string::npos);
}

TEST_F(TintraSimProgram, WillNotReplaceAFileWithItsLink) {
  const fs::path monitor = directory / "monitor";
  std::ofstream(monitor) << "precious";
  SimulatorProcess sim(TINTRA_SIM_PATH, directory,
                       {"--monitor", monitor.string(), "--meter", (directory / "meter").string(),
                        "--meter-model", "CA-210"});
  EXPECT_EQ(sim.exitStatus(), 1);
  EXPECT_NE(sim.err().find("not a symbolic link"), std::string::npos) << sim.err();
  std::stringstream kept;
  kept << std::ifstream(monitor).rdbuf();
  EXPECT_EQ(kept.str(), "precious");

  // Nor a link of the user's own.
  const fs::path meter = directory / "meter";
  fs::create_symlink(monitor, meter);
  SimulatorProcess again(TINTRA_SIM_PATH, directory,
                         {"--monitor", (directory / "other").string(), "--meter", meter.string(),
                          "--meter-model", "CA-210"});
  EXPECT_EQ(again.exitStatus(), 1);
  EXPECT_NE(again.err().find("a symbolic link is already there"), std::string::npos) << again.err();
  EXPECT_EQ(fs::read_symlink(meter), monitor);
}

}  // namespace
}  // namespace tintra::sim
