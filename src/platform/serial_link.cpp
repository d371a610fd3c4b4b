#include "platform/serial_link.h"

#include <algorithm>

namespace tintra {

double LineSettings::bitsPerCharacter() const {
  const double stop = stopBits == kTwoStopBits ? 2.0 : stopBits == kOneAndHalfStopBits ? 1.5 : 1.0;
  return 1.0 + dataBits + (parity == kNoParity ? 0.0 : 1.0) + stop;
}

bool Open(SerialLink& link, SerialPortOpener& opener) {
  if (link.open) return true;
  auto port = opener.openPort(link.portName);
  if (!port) return false;
  const bool twoStopBits = link.stopBits == kTwoStopBits;
  const LineSettings settings{link.baudRate, link.dataBits, link.stopBits,
                              link.parity,   twoStopBits,   twoStopBits};
  if (!port->configure(settings)) return false;  // the port closes with its object
  link.handle = std::move(port);
  link.open = 1;
  return true;
}

bool Read(SerialLink& link, std::uint8_t* buffer, std::size_t& count) {
  count = 0;
  if (!link.handle) {
    link.readError = 1;
    return false;
  }
  const auto bytes = link.handle->read(SerialLink::kReadChunk);
  if (!bytes) {
    link.readError = 1;
    return false;
  }
  count = std::min(bytes->size(), SerialLink::kReadChunk);
  std::copy_n(bytes->begin(), count, buffer);
  return true;
}

void Close(SerialLink& link) {
  link.handle.reset();
  link.open = 0;
}

bool Write(SerialLink& link, std::span<const std::uint8_t> bytes) {
  return link.handle && link.handle->write(bytes);
}

bool Write(SerialLink& link, std::string_view text) {
  return Write(link, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Purge(SerialLink& link) {
  if (link.handle) link.handle->purge();
}

std::size_t BytesWaiting(SerialLink& link) {
  return link.handle ? link.handle->bytesWaiting() : 0;
}

}  // namespace tintra
