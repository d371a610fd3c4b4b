// The same event queue on the wall clock: waits really wait. For terminal front ends and
// tintra-sim.
#pragma once

#include <chrono>

#include "platform/queued_event_loop.h"

namespace tintra {

class RealTimeEventLoop final : public QueuedEventLoop {
 public:
  RealTimeEventLoop() : start_(std::chrono::steady_clock::now()) {}

 protected:
  void advanceClockTo(Millis time) override;
  void syncClock() override;

 private:
  Millis elapsed() const;

  std::chrono::steady_clock::time_point start_;
};

}  // namespace tintra
