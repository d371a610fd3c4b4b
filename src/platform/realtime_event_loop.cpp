#include "platform/realtime_event_loop.h"

#include <thread>

namespace tintra {

void RealTimeEventLoop::advanceClockTo(Millis time) {
  std::this_thread::sleep_until(start_ + std::chrono::milliseconds(time));
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_);
  setNow(std::max(time, static_cast<Millis>(elapsed.count())));
}

}  // namespace tintra
