// Takes everything a serial link has received so far, for tests that play the program.
#pragma once

#include <string>

#include "platform/serial_link.h"

namespace tintra::sim {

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
