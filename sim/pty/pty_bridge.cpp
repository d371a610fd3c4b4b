#include "sim/pty/pty_bridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace tintra::sim {
namespace {

constexpr std::size_t kChunk = 4096;
// What the device may have sent that the program has not taken yet; beyond it bytes are lost, as
// they are when a UART's buffer overruns.
constexpr std::size_t kToProgramLimit = 64 * 1024;
constexpr std::string_view kTerminalFolder = "/dev/pts/";
// Characters the line may hand over at once after a pause (a command arrives whole).
constexpr double kLineBurst = 64.0;

constexpr std::array<std::pair<speed_t, std::uint32_t>, 13> kSpeeds{{
    {B300, 300},
    {B600, 600},
    {B1200, 1200},
    {B2400, 2400},
    {B4800, 4800},
    {B9600, 9600},
    {B19200, 19200},
    {B38400, 38400},
    {B57600, 57600},
    {B115200, 115200},
    {B230400, 230400},
    {B460800, 460800},
    {B921600, 921600},
}};

// The program's speed and stop bits in the device's character format.
LineSettings lineSettingsOf(const termios& tio, const LineSettings& deviceLine) {
  LineSettings settings = deviceLine;
  const speed_t speed = ::cfgetospeed(&tio);
  for (const auto& [code, baud] : kSpeeds) {
    if (code == speed) settings.baudRate = baud;
  }
  settings.stopBits = (tio.c_cflag & CSTOPB) ? kTwoStopBits : kOneStopBit;
  return settings;
}

bool sameLine(const LineSettings& a, const LineSettings& b) {
  return a.baudRate == b.baudRate && a.dataBits == b.dataBits && a.parity == b.parity &&
         a.stopBits == b.stopBits;
}

std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A link to a terminal that is gone: what a simulator that ended without tidying up leaves.
bool isStaleTerminalLink(const std::string& path) {
  char target[256] = {};
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  struct stat pointee {};
  return n > 0 &&
         std::string_view(target, static_cast<std::size_t>(n)).starts_with(kTerminalFolder) &&
         ::stat(path.c_str(), &pointee) != 0;
}

}  // namespace

PtyBridge::Opened PtyBridge::open(EventLoop& loop, SerialWire& wire, const LineSettings& deviceLine,
                                  std::string linkPath, std::string deviceName, TraceSink trace) {
  std::unique_ptr<PtyBridge> bridge(new PtyBridge(loop, wire, deviceLine, std::move(linkPath),
                                                  std::move(deviceName), std::move(trace)));
  if (!bridge->hostPort_) return {nullptr, bridge->deviceName_ + ": the device's port is in use"};
  if (std::string error = bridge->openTerminal(); !error.empty()) return {nullptr, error};
  bridge->poll();
  return {std::move(bridge), {}};
}

PtyBridge::PtyBridge(EventLoop& loop, SerialWire& wire, const LineSettings& deviceLine,
                     std::string linkPath, std::string deviceName, TraceSink trace)
    : loop_(loop),
      wire_(wire),
      hostPort_(wire.openHostPort()),
      deviceLine_(deviceLine),
      linkPath_(std::move(linkPath)),
      deviceName_(std::move(deviceName)),
      trace_(std::move(trace)) {}

PtyBridge::~PtyBridge() {
  closeTerminal();
}

std::string PtyBridge::openTerminal() {
  struct stat existing {};
  if (::lstat(linkPath_.c_str(), &existing) == 0) {
    if (!S_ISLNK(existing.st_mode)) return linkPath_ + ": exists and is not a symbolic link";
    // Someone's own link is theirs; only a stale link to a terminal may be replaced.
    if (!isStaleTerminalLink(linkPath_))
      return linkPath_ + ": a symbolic link is already there; remove it or choose another path";
  }

  controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (controller_ < 0) return systemError("posix_openpt");
  const char* name = ::grantpt(controller_) == 0 && ::unlockpt(controller_) == 0
                         ? ::ptsname(controller_)
                         : nullptr;
  if (name) {
    terminalPath_ = name;
    terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (terminal_ < 0) {
    const std::string error = systemError("pseudo-terminal");
    closeTerminal();
    return error;
  }
  // Raw until the program sets its own line: no echo, no line editing, no translation.
  termios tio{};
  ::tcgetattr(terminal_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(terminal_, TCSANOW, &tio);

  ::unlink(linkPath_.c_str());
  if (::symlink(terminalPath_.c_str(), linkPath_.c_str()) != 0) {
    const std::string error = systemError(linkPath_);
    closeTerminal();
    return error;
  }
  return {};
}

void PtyBridge::closeTerminal() {
  if (!terminalPath_.empty()) {
    char target[256] = {};
    const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n > 0 && terminalPath_ == std::string(target, static_cast<std::size_t>(n)))
      ::unlink(linkPath_.c_str());
  }
  if (terminal_ >= 0) ::close(terminal_);
  if (controller_ >= 0) ::close(controller_);
  terminal_ = controller_ = -1;
  terminalPath_.clear();
  toProgram_.clear();
}

void PtyBridge::poll() {
  if (!wire_.isConnected()) {
    closeTerminal();
  } else if (controller_ < 0) {
    // Back after vanishing; a terminal that cannot be had now is tried again next time.
    if (!openTerminal().empty()) closeTerminal();
  }
  if (controller_ >= 0) {
    followLineSettings();
    pumpToDevice();
    pumpToProgram();
  }
  loop_.scheduleDeviceEvent(kPollInterval, [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (alive.lock()) poll();
  });
}

void PtyBridge::followLineSettings() {
  termios tio{};
  if (::tcgetattr(terminal_, &tio) != 0) return;
  const LineSettings settings = lineSettingsOf(tio, deviceLine_);
  if (!sameLine(settings, hostPort_->settings())) hostPort_->configure(settings);
}

// Takes no more than the line carries: up to a UART's worth at once after a pause, then at the
// line's rate. A program that writes faster than its line speed fills the terminal's own buffer
// and waits, as on a real line, instead of piling bytes up in flight.
void PtyBridge::pumpToDevice() {
  const double characterTime = std::max(wire_.transmissionTime(1), 1e-3);
  // A line idle since the start carries a first command whole, however soon it comes.
  const double gained = static_cast<double>(loop_.now() - lastTakenAt_) / characterTime;
  lineCredit_ = lastTakenAt_ < 0 ? kLineBurst : std::min(kLineBurst, lineCredit_ + gained);
  lastTakenAt_ = loop_.now();
  const auto carried = static_cast<std::size_t>(lineCredit_);
  if (carried == 0) return;
  std::uint8_t buffer[kChunk];
  const ssize_t n = ::read(controller_, buffer, std::min(carried, sizeof buffer));
  if (n > 0) lineCredit_ -= static_cast<double>(n);
  if (n <= 0) return;
  const Bytes bytes(buffer, buffer + n);
  trace("to", bytes);
  hostPort_->write(bytes);
}

void PtyBridge::pumpToProgram() {
  if (const auto sent = hostPort_->read(kChunk); sent && !sent->empty()) {
    trace("from", *sent);
    const std::size_t room = kToProgramLimit - std::min(kToProgramLimit, toProgram_.size());
    toProgram_.insert(toProgram_.end(), sent->begin(),
                      sent->begin() + static_cast<std::ptrdiff_t>(std::min(room, sent->size())));
  }
  if (toProgram_.empty()) return;
  const ssize_t n = ::write(controller_, toProgram_.data(), toProgram_.size());
  if (n > 0) toProgram_.erase(toProgram_.begin(), toProgram_.begin() + n);
}

void PtyBridge::trace(const char* direction, const Bytes& bytes) const {
  if (!trace_) return;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%10.3f %-4s ", static_cast<double>(loop_.now()) / 1000.0,
                direction);
  std::string line = stamp + deviceName_;
  for (const std::uint8_t byte : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", byte);
    line += hex;
  }
  trace_(line);
}

}  // namespace tintra::sim
