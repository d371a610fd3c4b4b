// Device events that die with their device: what a simulated device schedules on the loop.
#pragma once

#include <functional>
#include <memory>

#include "platform/event_loop.h"

namespace tintra::sim {

class DeviceEvents {
 public:
  explicit DeviceEvents(EventLoop& loop) : loop_(loop) {}
  DeviceEvents(const DeviceEvents&) = delete;
  DeviceEvents& operator=(const DeviceEvents&) = delete;

  // Runs `event` after `delay` ms, unless this object is gone by then.
  void after(Millis delay, std::function<void()> event) {
    loop_.scheduleDeviceEvent(delay, [alive = std::weak_ptr<int>(lifetime_), event] {
      if (alive.lock()) event();
    });
  }
  EventLoop& loop() const { return loop_; }

 private:
  EventLoop& loop_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tintra::sim
