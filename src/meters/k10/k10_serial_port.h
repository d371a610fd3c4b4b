// The K-10 driver's own serial port: a name, an open port, and non-blocking reads of what arrived.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace tintra {

class serialPort {
 public:
  std::string portName;                // as handed in; no prefix is added
  std::unique_ptr<SerialPort> handle;  // empty when none is open

  // Opens `portName` exclusively; false when it is absent or busy.
  bool open(SerialPortOpener& opener);
  void close() { handle.reset(); }
  // Whether the open port still answers (an unplugged adapter does not).
  bool stateReadable() const;
  // Sets 9600 baud, 8 data bits, no parity, one stop bit, keeping the modem lines as they were.
  bool configure();
  // Exactly the bytes waiting in the input queue, without waiting; empty when none or on failure.
  Bytes readAvailable();
  void write(const Bytes& bytes);
};

}  // namespace tintra
