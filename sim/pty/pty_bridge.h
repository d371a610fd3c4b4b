// Serves a simulated serial device on a pseudo-terminal, so a program can open it like hardware.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/in_process_serial.h"

namespace tintra::sim {

// Plays the host end of a device's wire on the controlling side of a pseudo-terminal, and links
// a path to the terminal side. Every millisecond of the loop's clock it takes what the program
// wrote, hands it to the device at the program's line settings, and writes back what the device
// has sent by then. A device whose port vanishes takes the terminal and the link with it; they
// come back, as a new terminal, when it reconnects.
//
// A Linux pseudo-terminal keeps the program's speed and stop bits but always reports 8 data bits
// without parity, so the device is told the program's speed with its own character format.
class PtyBridge {
 public:
  static constexpr Millis kPollInterval = 1;

  // One line per frame each way: time stamp, direction, device name, bytes in hex.
  using TraceSink = std::function<void(const std::string& line)>;

  struct Opened {
    std::unique_ptr<PtyBridge> bridge;  // null on failure
    std::string error;                  // why it failed, for the operator
  };

  // Opens the terminal and links `linkPath` to it. Anything already at that path is left alone
  // and fails the open, except a stale link to a terminal that is gone (left by a simulator that
  // was killed). `deviceLine` gives the data bits and parity the device expects.
  static Opened open(EventLoop& loop, SerialWire& wire, const LineSettings& deviceLine,
                     std::string linkPath, std::string deviceName, TraceSink trace = {});

  // Removes the link (if it still points at this bridge's terminal) and closes the terminal.
  ~PtyBridge();
  PtyBridge(const PtyBridge&) = delete;
  PtyBridge& operator=(const PtyBridge&) = delete;

  const std::string& linkPath() const { return linkPath_; }
  // The terminal the link points at; empty while the device's port has vanished.
  const std::string& terminalPath() const { return terminalPath_; }

 private:
  PtyBridge(EventLoop& loop, SerialWire& wire, const LineSettings& deviceLine, std::string linkPath,
            std::string deviceName, TraceSink trace);

  // Opens a fresh terminal pair and points the link at it; the error text on failure.
  std::string openTerminal();
  void closeTerminal();
  void poll();
  void followLineSettings();
  void pumpToDevice();
  void pumpToProgram();
  void trace(const char* direction, const Bytes& bytes) const;

  EventLoop& loop_;
  SerialWire& wire_;
  std::unique_ptr<SerialPort> hostPort_;
  LineSettings deviceLine_;
  std::string linkPath_;
  std::string deviceName_;
  TraceSink trace_;
  int controller_ = -1;  // the controlling side
  int terminal_ = -1;    // held open so the controlling side never reads a hang-up
  std::string terminalPath_;
  Bytes toProgram_;          // sent by the device, not yet taken by the terminal (bounded)
  Millis lastTakenAt_ = -1;  // when the line's credit was last brought up to date; -1 never
  double lineCredit_ = 0.0;  // characters the line may carry now
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tintra::sim
