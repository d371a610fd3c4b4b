/*
 * Tests the POSIX serial port and the SerialLink functions on a pseudo-terminal, where the test
 * holds the controlling side and acts as the device. The program defines its own ioctl, which
 * records requests to set or clear modem lines and forwards every call to the system's ioctl. That
 * lets a test see which modem-line requests were made. Tests cover line settings and when DTR and
 * RTS are driven, non-blocking reads capped at kReadChunk, writes and purging, and exclusive and
 * repeated opens. They also cover what a freshly opened port reports, failed opens and a device
 * that has vanished.
 */
#include "platform/posix_serial_port.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/serial_link.h"

namespace {

// The modem-line requests (TIOCMBIS, TIOCMBIC) the code under test made, as the kernel saw them.
std::vector<unsigned long> modemLineRequests;

}  // namespace

// This test program's ioctl: notes the modem-line requests, then passes every request on.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
  va_list arguments;
  va_start(arguments, request);
  // The one optional argument is taken as a pointer and passed on unchanged.
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (request == TIOCMBIS || request == TIOCMBIC) modemLineRequests.push_back(request);
  using Ioctl = int (*)(int, unsigned long, ...);
  // RTLD_NEXT finds the next ioctl after this definition, and the static holds it after the first
  // call.
  static const auto system = reinterpret_cast<Ioctl>(::dlsym(RTLD_NEXT, "ioctl"));
  return system(fd, request, argument);
}

namespace tintra {
namespace {

// A pseudo-terminal pair: the link opens the terminal end, the test plays the device on the
// controlling end.
class PtyPair {
 public:
  // Opens the controlling side non-blocking and without making it a controlling terminal. path_
  // stays empty if any step fails, and SetUp checks for that.
  PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      path_ = ::ptsname(master_);
  }
  ~PtyPair() { closeMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& path() const { return path_; }
  // A short write fails the current test; tcdrain then waits for the written bytes to be sent on.
  void send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::tcdrain(master_);
  }
  // Polls the non-blocking controlling side up to 200 times, 1 ms apart. It returns the bytes from
  // the first read that yields any, or an empty string after about 200 ms.
  std::string receive() {
    std::string got;
    char buffer[256];
    for (int attempt = 0; attempt < 200 && got.empty(); ++attempt) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0)
        got.assign(buffer, static_cast<std::size_t>(n));
      else
        ::usleep(1000);
    }
    return got;
  }
  // Closing the controlling side makes the terminal side look like a device that has gone away.
  // The -1 reset makes the destructor's call do nothing when a test has already closed it.
  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// Waits (briefly, in real time) for bytes sent by the device end to reach the terminal end.
void waitForBytes(SerialLink& link, std::size_t count) {
  // Gives up after about 200 ms without failing the test; the checks that follow catch any
  // shortfall.
  for (int attempt = 0; attempt < 200 && BytesWaiting(link) < count; ++attempt) ::usleep(1000);
}

// Defaults are 9600 baud, 8 data bits, no parity and one stop bit.
SerialLink linkTo(const std::string& path, std::uint32_t baud = 9600, int dataBits = 8,
                  int parity = kNoParity, int stopBits = kOneStopBit) {
  SerialLink link;
  link.portName = path;
  link.baudRate = baud;
  link.dataBits = dataBits;
  link.parity = parity;
  link.stopBits = stopBits;
  return link;
}

class SerialLinkOnPty : public ::testing::Test {
 protected:
  // Every test here needs the pseudo-terminal, and an empty path means it could not be made.
  void SetUp() override { ASSERT_FALSE(pty.path().empty()); }
  PtyPair pty;
  PosixSerialPortOpener opener;
};

TEST_F(SerialLinkOnPty, AppliesLineSettingsAndTheModemLineRule) {
  struct Case {
    std::uint32_t baud;
    int dataBits, parity, stopBits;
    tcflag_t expectedFlags;
    bool modemLines;
  };
  // In these cases DTR and RTS are driven only for the 7-bit, even-parity, two-stop-bit setting.
  const Case cases[] = {
      {9600, 8, kNoParity, kOneStopBit, CS8, false},
      {19200, 7, kEvenParity, kTwoStopBits, CS7 | PARENB | CSTOPB, true},
      {38400, 8, kOddParity, kOneStopBit, CS8 | PARENB | PARODD, false},
  };
  for (const auto& c : cases) {
    SerialLink link = linkTo(pty.path(), c.baud, c.dataBits, c.parity, c.stopBits);
    ASSERT_TRUE(Open(link, opener));
    EXPECT_EQ(link.open, 1);

    termios tio{};
    // A second descriptor reads back the terminal settings the port applied.
    const int probe = ::open(pty.path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(probe, 0);
    ASSERT_EQ(::tcgetattr(probe, &tio), 0);
    ::close(probe);
    // A pseudo-terminal always reports 8 bits without parity; the rest is the port's.
    const tcflag_t mask = PARODD | CSTOPB | CRTSCTS;
    EXPECT_EQ(tio.c_cflag & mask, c.expectedFlags & mask) << c.baud;
    EXPECT_EQ(link.handle->settings().dataBits, c.dataBits);
    EXPECT_EQ(link.handle->settings().parity, c.parity);
    EXPECT_EQ(::cfgetospeed(&tio), c.baud == 9600 ? B9600 : c.baud == 19200 ? B19200 : B38400);
    // With software flow control off and VMIN and VTIME both 0, a read returns at once with
    // whatever is waiting.
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
    EXPECT_EQ(link.handle->settings().dtr, c.modemLines);
    EXPECT_EQ(link.handle->settings().rts, c.modemLines);
    Close(link);
    EXPECT_EQ(link.open, 0);
  }
}

TEST_F(SerialLinkOnPty, ReadNeverWaitsAndTakesAtMostOneHundredBytes) {
  SerialLink link = linkTo(pty.path());
  ASSERT_TRUE(Open(link, opener));
  std::uint8_t buffer[SerialLink::kReadChunk];
  // count starts at a non-zero value to show that Read sets it to 0 when nothing is waiting.
  std::size_t count = 99;
  EXPECT_TRUE(Read(link, buffer, count));
  EXPECT_EQ(count, 0u);

  pty.send(std::string(150, 'a'));
  waitForBytes(link, 150);
  ASSERT_TRUE(Read(link, buffer, count));
  // 150 waiting bytes come out as 100 and then 50, at most kReadChunk per call.
  EXPECT_EQ(count, 100u);
  ASSERT_TRUE(Read(link, buffer, count));
  EXPECT_EQ(count, 50u);
  EXPECT_EQ(link.readError, 0);
}

TEST_F(SerialLinkOnPty, WritesReachTheDeviceAndPurgeDropsInput) {
  SerialLink link = linkTo(pty.path());
  ASSERT_TRUE(Open(link, opener));
  EXPECT_TRUE(Write(link, "MES\n"));
  EXPECT_EQ(pty.receive(), "MES\n");

  // Bytes waiting from before are dropped by Purge, so the next read finds none.
  pty.send("stale reply");
  waitForBytes(link, 11);
  EXPECT_EQ(BytesWaiting(link), 11u);
  Purge(link);
  EXPECT_EQ(BytesWaiting(link), 0u);
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  EXPECT_TRUE(Read(link, buffer, count));
  EXPECT_EQ(count, 0u);
}

TEST_F(SerialLinkOnPty, OpenTwice) {
  SerialLink link = linkTo(pty.path(), 9600);
  ASSERT_TRUE(Open(link, opener));
  const SerialPort* first = link.handle.get();
  link.baudRate = 38400;  // an open link is left untouched
  EXPECT_TRUE(Open(link, opener));
  // Opening an already open link returns true and keeps the same handle, still at 9600 baud.
  EXPECT_EQ(link.handle.get(), first);
  EXPECT_EQ(link.handle->settings().baudRate, 9600u);

  SerialLink other = linkTo(pty.path());
  EXPECT_FALSE(Open(other, opener)) << "a port is not shared";
  EXPECT_EQ(other.open, 0);
  Close(link);
  EXPECT_TRUE(Open(other, opener)) << "free again once closed";
}

// Someone else left the line at 19200 baud with two stop bits: that is what a freshly opened port
// reports (a pseudo-terminal keeps speed and stop bits, but always shows 8 bits, no parity).
TEST_F(SerialLinkOnPty, AFreshPortReportsItsLineAsRead) {
  {
    // Sets the line through a separate descriptor that is closed before the port opens, so the
    // port sees only what was left on the line.
    const int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::cfmakeraw(&tio);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS7 | PARENB | PARODD | CSTOPB;
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
    ::close(fd);
  }
  // The opener on its own, with no SerialLink, leaves the line as it found it, and settings()
  // reports what was read.
  const auto port = opener.openPort(pty.path());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->settings().baudRate, 19200u);
  EXPECT_EQ(port->settings().stopBits, kTwoStopBits);
}

// A pseudo-terminal has no modem lines (reading them fails): no set-up drives them blind, neither
// one that keeps them as read (the K-10's) nor one that asks for them (two stop bits).
TEST_F(SerialLinkOnPty, ModemLinesThatCannotBeReadAreLeftAlone) {
  const int probe = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(probe, 0);
  int lines = 0;
  const int read = ::ioctl(probe, TIOCMGET, &lines);
  ::close(probe);
  ASSERT_NE(read, 0) << "this test needs a terminal without modem lines";
  modemLineRequests.clear();
  {
    // Reconfiguring with the settings as read and only the baud rate changed must succeed without
    // any set or clear request.
    const auto port = opener.openPort(pty.path());
    ASSERT_NE(port, nullptr);
    LineSettings kept = port->settings();
    kept.baudRate = 9600;
    EXPECT_TRUE(port->configure(kept));
  }
  // Two stop bits is the setting that drives DTR and RTS in the first test; here neither line is
  // requested, because the lines cannot be read.
  SerialLink link = linkTo(pty.path(), 9600, 8, kNoParity, kTwoStopBits);
  ASSERT_TRUE(Open(link, opener));
  Close(link);
  EXPECT_TRUE(modemLineRequests.empty());
}

TEST_F(SerialLinkOnPty, FailedOpensLeaveTheLinkClosed) {
  // Four ways to fail: a path that does not exist, a device that is not a terminal, a non-standard
  // baud rate, and 1.5 stop bits, which termios cannot express.
  SerialLink missing = linkTo("/dev/tintra-no-such-port");
  SerialLink notATerminal = linkTo("/dev/null");
  SerialLink oddSpeed = linkTo(pty.path(), 12345);
  SerialLink oneAndHalf = linkTo(pty.path(), 9600, 8, kNoParity, kOneAndHalfStopBits);
  for (SerialLink* link : {&missing, &notATerminal, &oddSpeed, &oneAndHalf}) {
    EXPECT_FALSE(Open(*link, opener)) << link->portName;
    EXPECT_EQ(link->open, 0);
    EXPECT_EQ(link->handle, nullptr);
  }
  SerialLink good = linkTo(pty.path());
  EXPECT_TRUE(Open(good, opener)) << "a rejected setting must not leave the port held";
}

TEST_F(SerialLinkOnPty, ReadFromAVanishedDeviceSetsTheErrorFlag) {
  SerialLink link = linkTo(pty.path());
  ASSERT_TRUE(Open(link, opener));
  // With the controlling side closed, a read on the terminal side fails. Read reports this by
  // returning false, setting count to 0 and setting readError.
  pty.closeMaster();
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 7;
  EXPECT_FALSE(Read(link, buffer, count));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(link.readError, 1);
}

// On a link that was never opened, Write and Read fail, Read sets readError, BytesWaiting gives 0,
// and Purge and Close return without doing anything visible.
TEST(SerialLink, ClosedLinkFailsQuietly) {
  SerialLink link;
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 3;
  EXPECT_FALSE(Write(link, "x"));
  EXPECT_FALSE(Read(link, buffer, count));
  EXPECT_EQ(link.readError, 1);
  EXPECT_EQ(BytesWaiting(link), 0u);
  Purge(link);
  Close(link);
}

// A bare name gets /dev/ put in front, and an absolute path comes back unchanged.
TEST(DevicePathOf, BareNamesLiveUnderDev) {
  EXPECT_EQ(DevicePathOf("ttyUSB12"), "/dev/ttyUSB12");
  EXPECT_EQ(DevicePathOf("/dev/pts/3"), "/dev/pts/3");
}

}  // namespace
}  // namespace tintra
