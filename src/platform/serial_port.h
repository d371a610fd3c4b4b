// The byte channel behind a serial link: settings, non-blocking reads, writes, purge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tintra {

using Bytes = std::vector<std::uint8_t>;

// Stop-bit and parity codes as the program stores them (the values device settings use).
enum StopBitsCode : int { kOneStopBit = 0, kOneAndHalfStopBits = 1, kTwoStopBits = 2 };
enum ParityCode : int { kNoParity = 0, kOddParity = 1, kEvenParity = 2 };

struct LineSettings {
  std::uint32_t baudRate = 9600;
  int dataBits = 8;
  int stopBits = kOneStopBit;
  int parity = kNoParity;
  bool dtr = false;  // modem control lines; ports that have none ignore them
  bool rts = false;

  // Bits on the wire per character: start + data + parity + stop.
  double bitsPerCharacter() const;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Applies the line settings; false when the port rejects them.
  virtual bool configure(const LineSettings& settings) = 0;
  // Whatever has arrived, at most `maxBytes`, without waiting; nullopt when the read fails.
  virtual std::optional<Bytes> read(std::size_t maxBytes) = 0;
  // Writes all of `bytes` within the port's write time-out; false otherwise.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  // Bytes received and not yet read.
  virtual std::size_t bytesWaiting() = 0;
  // Drops pending input and output.
  virtual void purge() = 0;
  // The settings last applied; before the first, the port's own as it was opened (modem lines
  // included where the port has them).
  virtual const LineSettings& settings() const = 0;
};

// Opens ports by name: the system's devices, or simulated ones.
class SerialPortOpener {
 public:
  virtual ~SerialPortOpener() = default;
  // nullptr when the port is absent, busy or inaccessible.
  virtual std::unique_ptr<SerialPort> openPort(const std::string& name) = 0;
};

}  // namespace tintra
