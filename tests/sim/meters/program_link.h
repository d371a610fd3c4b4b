// Serial links for tests that play the program: set up at given line settings, read dry.
#pragma once

#include <string>

#include "platform/serial_link.h"

namespace tintra::sim {

inline SerialLink linkTo(const std::string& port, const LineSettings& line) {
  SerialLink link;
  link.portName = port;
  link.baudRate = line.baudRate;
  link.dataBits = line.dataBits;
  link.parity = line.parity;
  link.stopBits = line.stopBits;
  return link;
}

// Everything received so far.
inline Bytes readWaiting(SerialLink& link) {
  Bytes bytes;
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  while (Read(link, buffer, count) && count > 0) bytes.insert(bytes.end(), buffer, buffer + count);
  return bytes;
}

inline std::string readWaitingText(SerialLink& link) {
  const Bytes bytes = readWaiting(link);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tintra::sim
