// What the monitor protocol works with: the monitor's serial link, the event loop and the log.
#pragma once

#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/serial_link.h"

namespace tintra {

struct MonitorLink {
  SerialLink& link;
  EventLoop& loop;
  LogSink& log;
};

}  // namespace tintra
