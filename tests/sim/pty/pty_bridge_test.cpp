#include "sim/pty/pty_bridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../meters/fake_light.h"
#include "../meters/program_link.h"
#include "platform/posix_serial_port.h"
#include "platform/realtime_event_loop.h"
#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"
#include "sim/meters/ca_meter.h"
#include "support/temp_directory.h"

namespace tintra::sim {
namespace {

namespace fs = std::filesystem;

class PtyBridgeTest : public ::testing::Test {
 protected:
  PtyBridgeTest() : meter(loop, light, CaModel::Ca310) {
    directory = fs::temp_directory_path() / ("tintra-pty-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    linkPath = (directory / "ca310").string();
    link = linkTo(linkPath, {9600, 7, kTwoStopBits, kEvenParity});
  }
  ~PtyBridgeTest() override { fs::remove_all(directory); }

  std::unique_ptr<PtyBridge> openBridge() {
    auto opened = PtyBridge::open(loop, meter.wire(), meter.line(), linkPath, "CA-310",
                                  [this](const std::string& line) { trace.push_back(line); });
    EXPECT_EQ(opened.error, "");
    return std::move(opened.bridge);
  }
  // Writes `command` and collects the reply, running the loop in real time for up to `limit` ms
  // until `length` bytes are in.
  std::string exchange(const std::string& command, std::size_t length, Millis limit = 1000) {
    Write(link, command);
    std::string reply;
    const Millis until = loop.now() + limit;
    while (reply.size() < length && loop.now() < until) {
      loop.runFor(5);
      reply += readWaitingText(link);
    }
    return reply;
  }
  bool traced(const std::string& fragment) const {
    for (const auto& line : trace) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  RealTimeEventLoop loop;
  FakeLight light;
  CaMeter meter;
  fs::path directory;
  std::string linkPath;
  PosixSerialPortOpener opener;
  SerialLink link;
  std::vector<std::string> trace;
};

TEST_F(PtyBridgeTest, TheDeviceAnswersOnTheLinkedTerminalAtTheProgramsLineSettings) {
  auto bridge = openBridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(fs::read_symlink(linkPath).string(), bridge->terminalPath());
  link.baudRate = 38400;
  ASSERT_TRUE(Open(link, opener));
  EXPECT_EQ(exchange("COM,1\n", 6, 300).find("OK"), std::string::npos) << "the meter's 9600 baud";
  Close(link);

  link.baudRate = 9600;
  ASSERT_TRUE(Open(link, opener));
  exchange("\n", 100, 200);  // ends the line of noise the meter heard; it refuses that line
  EXPECT_EQ(exchange("COM,1\n", 6), "OK00\r\n");
  light.light = {95.0, 100.0, 108.0};
  EXPECT_EQ(exchange("MES\n", 25), "OK00,P1 3135;3300;100.0\r\n");
  EXPECT_TRUE(traced("to   CA-310 43 4F 4D 2C 31 0A")) << trace.front();
  EXPECT_TRUE(traced("from CA-310 4F 4B 30 30 0D 0A"));

  Close(link);
  bridge.reset();
  EXPECT_FALSE(fs::is_symlink(linkPath)) << "the link goes with the bridge";
}

TEST_F(PtyBridgeTest, AVanishingPortTakesTheTerminalAlongAndComesBackAsANewOne) {
  auto bridge = openBridge();
  ASSERT_TRUE(bridge);
  ASSERT_TRUE(Open(link, opener));
  ASSERT_EQ(exchange("COM,1\n", 6), "OK00\r\n");

  meter.setFault(MeterFault::Vanish);
  loop.runFor(20);
  EXPECT_FALSE(fs::is_symlink(linkPath));
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  EXPECT_FALSE(Read(link, buffer, count)) << "the program's end hangs up";
  Close(link);

  meter.setFault(MeterFault::None);
  loop.runFor(20);
  ASSERT_TRUE(fs::is_symlink(linkPath));
  ASSERT_TRUE(Open(link, opener));
  EXPECT_EQ(exchange("COM,1\n", 6), "OK00\r\n");
}

TEST_F(PtyBridgeTest, LeavesEverythingButAStaleTerminalLinkAlone) {
  std::ofstream(linkPath) << "keep me";
  auto opened = PtyBridge::open(loop, meter.wire(), meter.line(), linkPath, "CA-310");
  EXPECT_FALSE(opened.bridge);
  EXPECT_NE(opened.error.find("not a symbolic link"), std::string::npos) << opened.error;
  std::string kept;
  std::getline(std::ifstream(linkPath), kept);
  EXPECT_EQ(kept, "keep me");

  fs::remove(linkPath);
  fs::create_symlink(directory / "someone-elses", linkPath);
  auto refused = PtyBridge::open(loop, meter.wire(), meter.line(), linkPath, "CA-310");
  EXPECT_FALSE(refused.bridge);
  EXPECT_NE(refused.error.find("a symbolic link is already there"), std::string::npos);
  EXPECT_EQ(fs::read_symlink(linkPath), directory / "someone-elses");

  // What a killed simulator leaves: a link to a terminal that is gone.
  fs::remove(linkPath);
  fs::create_symlink("/dev/pts/999999", linkPath);
  auto replaced = openBridge();
  ASSERT_TRUE(replaced);
  EXPECT_EQ(fs::read_symlink(linkPath).string(), replaced->terminalPath());
}

// Counts what reaches the device end of a wire.
class CountingPeer final : public SerialPeer {
 public:
  void receiveFromHost(std::span<const std::uint8_t> bytes) override { received += bytes.size(); }
  std::size_t received = 0;
};

// A program that writes far faster than its line speed: the bridge takes only what the line
// carries, so nothing piles up in flight and the device sees the line's rate, not the flood's.
TEST(PtyBridgeFlood, TakesNoMoreThanTheLineCarries) {
  const TempDirectory scratch;
  VirtualEventLoop loop;
  CountingPeer device;
  SerialWire wire(loop, device);
  auto opened = PtyBridge::open(loop, wire, {9600, 8, kOneStopBit, kNoParity},
                                (scratch.path() / "flooded").string(), "Flooded");
  ASSERT_TRUE(opened.bridge) << opened.error;
  const int program = ::open((scratch.path() / "flooded").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(program, 0);
  termios tio{};
  ::tcgetattr(program, &tio);
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  ::tcsetattr(program, TCSANOW, &tio);

  const std::vector<std::uint8_t> junk(4096, 0x5A);
  std::size_t written = 0;
  std::size_t mostInFlight = 0;
  constexpr Millis kFlood = 2000;  // ms of the loop's clock
  for (Millis t = 0; t < kFlood; ++t) {
    const ssize_t n = ::write(program, junk.data(), junk.size());
    if (n > 0) written += static_cast<std::size_t>(n);
    loop.runFor(1);
    mostInFlight = std::max(mostInFlight, loop.deviceEventsQueued());
  }
  ::close(program);
  // 9600 baud, 10 bits a character: 960 characters a second.
  const std::size_t lineCarries = kFlood * 960 / 1000;
  EXPECT_GT(written, 2 * lineCarries) << "the program did flood the line";
  EXPECT_LE(device.received, lineCarries + 64) << "one burst at most beyond the line's rate";
  EXPECT_GE(device.received, lineCarries / 2);
  EXPECT_LE(mostInFlight, 8u) << "bytes wait in the terminal, not in the loop";
}

}  // namespace
}  // namespace tintra::sim
