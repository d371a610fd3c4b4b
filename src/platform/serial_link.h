// A device's serial connection record: port name, line settings and the open port.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/serial_port.h"

namespace tintra {

struct SerialLink {
  static constexpr std::size_t kReadChunk = 100;  // the largest read the program ever asks for

  int open = 0;       // 1 while the port is open; doubles as meterPresent for the meter link
  int readError = 0;  // set by any failed read, never cleared here
  std::string portName;
  std::uint32_t baudRate = 9600;
  int dataBits = 8;
  int stopBits = kOneStopBit;
  int parity = kNoParity;
  std::unique_ptr<SerialPort> handle;
};

// Opens the port named by the link with the link's settings. An open link is left untouched.
// Two stop bits raise DTR and RTS (the meters that use them draw power from those lines);
// otherwise both stay low.
bool Open(SerialLink& link, SerialPortOpener& opener);
// Takes at most 100 bytes that have already arrived into `buffer`; never waits. On failure sets
// `readError`, stores a count of 0 and returns false.
bool Read(SerialLink& link, std::uint8_t* buffer, std::size_t& count);
// Closes the port if open and marks the link closed.
void Close(SerialLink& link);
// Writes `bytes` in one call; callers do not check the result, which is false on a closed link.
bool Write(SerialLink& link, std::span<const std::uint8_t> bytes);
bool Write(SerialLink& link, std::string_view text);
// Drops whatever is pending in both directions.
void Purge(SerialLink& link);
// Bytes received and not yet read (0 on a closed link).
std::size_t BytesWaiting(SerialLink& link);

}  // namespace tintra
