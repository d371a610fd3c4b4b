// What the monitor protocol works with: the monitor's serial link, the event loop and the log.
#pragma once

#include <array>
#include <optional>

#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/serial_link.h"

namespace tintra {

// What the monitor was last told to show: a full field of R, G, B in percent of full drive, or
// none for a picture that is not one (a custom pattern, the input signal).
using ShownPatch = std::optional<std::array<double, 3>>;

struct MonitorLink {
  SerialLink& link;
  EventLoop& loop;
  LogSink& log;
  ShownPatch* shown = nullptr;  // kept up to date by the commands sent, when given
};

}  // namespace tintra
