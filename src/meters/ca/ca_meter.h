// The CA-210/310/410 halves of the meter operations, over the meter's serial link.
#pragma once

#include <optional>

#include "meters/ca/ca_reply.h"
#include "meters/meter_settings.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/serial_link.h"

namespace tintra {

// Opens the port with the Setup tab's line settings, dropping anything left in it; logs a
// failure. Returns whether the port is open.
bool OpenCaMeter(SerialLink& link, SerialPortOpener& ports, LogSink& log,
                 const MeterSettings& settings);
// "COM,1\n", then the CA-410's set-up commands with their waits. The replies are left for the
// completion ticks to drain.
void SendCaConnectionSequence(SerialLink& link, EventLoop& loop, MeterType type);
void InitializeCaMeter(SerialLink& link);
// "MES\n", then the meter's measurement time.
void RequestCaReading(SerialLink& link, EventLoop& loop);

struct CaReply {
  int bytesRead = 0;
  std::optional<CaReading> reading;  // nullopt: not a measurement
};
// Takes what has arrived (at most 100 bytes); the raw text goes to the debug log.
CaReply ReadCaReply(SerialLink& link, LogSink& log);
// Counts a reply that was not a measurement; every third failure after the first two puts the
// meter back in remote mode.
void CountCaFailure(SerialLink& link, std::int32_t& failureCount);

}  // namespace tintra
