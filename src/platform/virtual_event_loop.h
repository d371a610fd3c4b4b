// Discrete-event loop on a simulated clock: sleeps and waits cost no real time.
#pragma once

#include "platform/queued_event_loop.h"

namespace tintra {

class VirtualEventLoop final : public QueuedEventLoop {
 protected:
  void advanceClockTo(Millis time) override {
    if (time > now()) setNow(time);
  }
};

}  // namespace tintra
