// The CA-210/310/410 halves of the meter operations, over the meter's serial link.
#include "meters/ca/ca_meter.h"

#include <string>

#include "meters/ca/ca_protocol.h"

namespace tintra {

bool OpenCaMeter(SerialLink& link, SerialPortOpener& ports, LogSink& log,
                 const MeterSettings& settings) {
  link.portName = settings.portName;
  link.baudRate = settings.baudRate;
  link.dataBits = settings.dataBits;
  link.parity = settings.parity;
  link.stopBits = settings.stopBits;
  if (!Open(link, ports)) {
    log.LogLine(kLogSystem, kCannotOpenColorimeterPort);
    return false;
  }
  // A reply left from an earlier session must not pass for a fresh measurement.
  Purge(link);
  return true;
}

void SendCaConnectionSequence(SerialLink& link, EventLoop& loop, MeterType type) {
  Write(link, kCaRemoteModeCommand);
  if (type != MeterType::Ca410) return;
  for (const auto& command : kCa410SetupSequence) {
    Write(link, command.bytes);
    loop.sleep(command.wait);
  }
}

void InitializeCaMeter(SerialLink& link) {
  Write(link, kCaSyncModeCommand);
}

void RequestCaReading(SerialLink& link, EventLoop& loop) {
  Write(link, kCaMeasureCommand);
  loop.sleep(kCaMeasurementTime);
}

CaReply ReadCaReply(SerialLink& link, LogSink& log) {
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  Read(link, buffer, count);
  if (count == 0) return {};
  log.LogLine(kLogDebug, std::string(buffer, buffer + count));
  return {static_cast<int>(count), ParseCaReply(std::span(buffer, count))};
}

void CountCaFailure(SerialLink& link, std::int32_t& failureCount) {
  if (failureCount > kCaFailuresBeforeRemoteMode) {
    Write(link, kCaRemoteModeCommand);
    failureCount = 0;
  }
  ++failureCount;
}

}  // namespace tintra
