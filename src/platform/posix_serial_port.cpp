#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace tintra {
namespace {

constexpr std::pair<std::uint32_t, speed_t> kSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},   {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600}, {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

std::optional<speed_t> speedOf(std::uint32_t baud) {
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) return speed;
  }
  return std::nullopt;
}

int dataBitsOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

class PosixSerialPort final : public SerialPort {
 public:
  explicit PosixSerialPort(int fd) : fd_(fd) { readSettings(); }
  ~PosixSerialPort() override {
    ::ioctl(fd_, TIOCNXCL);  // a pseudo-terminal keeps the flag past our close otherwise
    ::close(fd_);
  }
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  bool configure(const LineSettings& settings) override {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return false;
    const auto speed = speedOf(settings.baudRate);
    // termios has no one-and-a-half stop bits; like most UART drivers, refuse it with 7 or 8 bits.
    if (!speed || (settings.dataBits != 7 && settings.dataBits != 8) ||
        settings.stopBits == kOneAndHalfStopBits ||
        (settings.stopBits != kOneStopBit && settings.stopBits != kTwoStopBits) ||
        settings.parity < kNoParity || settings.parity > kEvenParity) {
      return false;
    }
    // Raw bytes both ways, no flow control of any kind, bytes passed on as received.
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | (settings.dataBits == 7 ? CS7 : CS8);
    if (settings.parity != kNoParity) tio.c_cflag |= PARENB;
    if (settings.parity == kOddParity) tio.c_cflag |= PARODD;
    if (settings.stopBits == kTwoStopBits) tio.c_cflag |= CSTOPB;
    // Reads return at once with whatever has arrived.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, *speed) != 0 || ::cfsetospeed(&tio, *speed) != 0) return false;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
    if (modemLinesReadable_) {
      setModemLine(TIOCM_DTR, settings.dtr);
      setModemLine(TIOCM_RTS, settings.rts);
    }
    settings_ = settings;
    return true;
  }

  std::optional<Bytes> read(std::size_t maxBytes) override {
    Bytes bytes(maxBytes);
    const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Bytes{};
      return std::nullopt;
    }
    // A hung-up line (device unplugged, peer gone) reads as end of file: that is a failure.
    if (n == 0 && hungUp()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
  }

  bool write(std::span<const std::uint8_t> bytes) override {
    // The write time-out: 10 ms plus 1 ms per byte.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(10 + bytes.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd pfd{fd_, POLLOUT, 0};
      ::poll(&pfd, 1, static_cast<int>(left));
    }
    return true;
  }

  std::size_t bytesWaiting() override {
    int waiting = 0;
    return ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0 ? static_cast<std::size_t>(waiting)
                                                                : 0;
  }

  void purge() override { ::tcflush(fd_, TCIOFLUSH); }

  const LineSettings& settings() const override { return settings_; }

 private:
  // The line as the port was opened, modem lines included, so that a caller can change some
  // settings and keep the others as they were.
  void readSettings() {
    termios tio{};
    if (::tcgetattr(fd_, &tio) == 0) {
      for (const auto& [rate, speed] : kSpeeds) {
        if (speed == ::cfgetospeed(&tio)) settings_.baudRate = rate;
      }
      settings_.dataBits = dataBitsOf(tio.c_cflag);
      settings_.parity = !(tio.c_cflag & PARENB)  ? kNoParity
                         : (tio.c_cflag & PARODD) ? kOddParity
                                                  : kEvenParity;
      settings_.stopBits = (tio.c_cflag & CSTOPB) ? kTwoStopBits : kOneStopBit;
    }
    int lines = 0;
    modemLinesReadable_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
    if (modemLinesReadable_) {
      settings_.dtr = (lines & TIOCM_DTR) != 0;
      settings_.rts = (lines & TIOCM_RTS) != 0;
    }
  }
  bool hungUp() const {
    pollfd pfd{fd_, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
  void setModemLine(int line, bool on) { ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line); }

  int fd_;
  LineSettings settings_;
  // Pseudo-terminals and some adapters have no modem lines: reading them fails, and then they
  // are left alone rather than driven blind.
  bool modemLinesReadable_ = false;
};

}  // namespace

std::string DevicePathOf(const std::string& portName) {
  return portName.find('/') == std::string::npos ? "/dev/" + portName : portName;
}

std::unique_ptr<SerialPort> PosixSerialPortOpener::openPort(const std::string& name) {
  if (name.empty()) return nullptr;
  const int fd = ::open(DevicePathOf(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Not shared: an advisory lock keeps out other users (TIOCEXCL alone does not stop root).
  if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  ::ioctl(fd, TIOCEXCL);
  return std::make_unique<PosixSerialPort>(fd);
}

}  // namespace tintra
