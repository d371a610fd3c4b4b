// Serial ports of the system through termios: real UARTs, USB adapters and pseudo-terminals.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace tintra {

class PosixSerialPortOpener final : public SerialPortOpener {
 public:
  // `name` is a device path, or a bare device name looked up under /dev. The port is held
  // exclusively: a second open of the same device fails while the first is open.
  std::unique_ptr<SerialPort> openPort(const std::string& name) override;
};

// The path a port name stands for: names with a '/' are paths, others live under /dev.
std::string DevicePathOf(const std::string& portName);

}  // namespace tintra
