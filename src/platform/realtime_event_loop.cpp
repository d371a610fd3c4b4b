#include "platform/realtime_event_loop.h"

#include <algorithm>
#include <thread>

namespace tintra {

Millis RealTimeEventLoop::elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void RealTimeEventLoop::advanceClockTo(Millis time) {
  std::this_thread::sleep_until(start_ + std::chrono::milliseconds(time));
  setNow(std::max(time, elapsed()));
}

void RealTimeEventLoop::syncClock() {
  setNow(std::max(now(), elapsed()));
}

}  // namespace tintra
