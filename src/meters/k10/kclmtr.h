// The K-10 colorimeter driver: identification, correction matrices and readings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "color/matrix3.h"
#include "meters/k10/k10_measurement.h"
#include "meters/k10/k10_protocol.h"
#include "meters/k10/k10_serial_port.h"
#include "platform/event_loop.h"

namespace tintra {

using K10Matrix = Matrix3;

// Every exchange is synchronous: it writes a command and polls for the reply with short sleeps
// on the event loop, so a call may block for seconds.
class KClmtr {
 public:
  KClmtr(SerialPortOpener& ports, EventLoop& loop);

  // The port name with blanks, tabs, CR and LF trimmed from both ends.
  void setPort(const std::string& name);
  // Opens the port and identifies the meter (two attempts); false closes the link again.
  bool connect();
  // Closes the link first when the port has stopped answering.
  bool portIsOpen();
  std::string readSerialNumber() const { return serialNumber; }
  // Entries "i : name" for i = 0…96.
  std::vector<std::string> readCalFileNames() const;
  // Selects correction matrix `index` (0 = factory); an index outside 0…95 re-applies the
  // previous selection.
  void selectCalFile(int index);
  K10Measurement readMeasurement();
  // Closes the port and forgets everything read from the meter.
  void closeLink();

  struct Exchange {
    std::uint32_t errors = 0;  // the accumulated errorFlags; 0 is success
    Bytes reply;
  };
  // Writes `command` + CR after discarding pending input, then collects the reply until it holds
  // `replyLength` bytes, polling 60·`waitFactor` times 50 ms apart.
  Exchange sendMessage(const Bytes& command, int replyLength, int waitFactor);

  serialPort port;
  bool portOpen = false;
  std::string serialNumber;
  std::string model;
  std::uint32_t errorFlags = 0;
  std::array<std::string, kK10CalFileSlots> calFileNames;
  std::string calFileName = kFactoryCalFile;
  std::int32_t calFileID = 0;
  std::int32_t selectedCalFileID = 0;
  K10Matrix calMatrix{};
  // Why the last connect or readMeasurement gave nothing; None after a success.
  K10Failure lastFailure = K10Failure::None;

 private:
  Exchange exchange(const K10Command& command);
  bool identify();
  bool decodeIdentification(const Exchange& reply);
  void readMatrixNames(const Bytes& reply);
  void applyFactoryState();
  void applyMatrixRecord(const Bytes& record);
  K10Measurement decodeMeasurement(const Bytes& reply);
  // The failure the accumulated errorFlags stand for.
  K10Failure failureOfFlags() const;

  SerialPortOpener& ports_;
  EventLoop& loop_;
};

}  // namespace tintra
