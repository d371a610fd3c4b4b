// The K-10 driver's own serial port: a name, an open port, and non-blocking reads of what arrived.
#include "meters/k10/k10_serial_port.h"

#include "meters/k10/k10_protocol.h"

namespace tintra {

bool serialPort::open(SerialPortOpener& opener) {
  handle = opener.openPort(portName);
  return handle != nullptr;
}

// A zero-length read touches the device without taking data; it fails once the line is gone.
bool serialPort::stateReadable() const {
  return handle && handle->read(0).has_value();
}

bool serialPort::configure() {
  if (!handle) return false;
  LineSettings settings = handle->settings();
  settings.baudRate = kK10BaudRate;
  settings.dataBits = 8;
  settings.parity = kNoParity;
  settings.stopBits = kOneStopBit;
  return handle->configure(settings);
}

Bytes serialPort::readAvailable() {
  if (!stateReadable()) return {};
  const std::size_t waiting = handle->bytesWaiting();
  if (waiting == 0) return {};
  return handle->read(waiting).value_or(Bytes{});
}

void serialPort::write(const Bytes& bytes) {
  if (handle) handle->write(bytes);
}

}  // namespace tintra
