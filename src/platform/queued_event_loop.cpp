#include "platform/queued_event_loop.h"

#include <algorithm>

namespace tintra {

void QueuedEventLoop::setTimer(int id, Millis delay) {
  syncClock();
  killTimer(id);
  Key key = nextKey(std::max<Millis>(delay, 0));
  coreQueue_.emplace(key, CoreEvent{CoreEvent::Kind::Timer, id, 0});
  armedTimers_[id] = key;
}

void QueuedEventLoop::killTimer(int id) {
  auto armed = armedTimers_.find(id);
  if (armed == armedTimers_.end()) return;
  coreQueue_.erase(armed->second);
  armedTimers_.erase(armed);
}

bool QueuedEventLoop::isTimerArmed(int id) const {
  return armedTimers_.contains(id);
}

void QueuedEventLoop::postCommand(int group, int value) {
  syncClock();
  coreQueue_.emplace(nextKey(0), CoreEvent{CoreEvent::Kind::Command, group, value});
}

void QueuedEventLoop::scheduleDeviceEvent(Millis delay, std::function<void()> event) {
  syncClock();
  deviceQueue_.emplace(nextKey(std::max<Millis>(delay, 0)), std::move(event));
}

std::optional<Millis> QueuedEventLoop::nextDueTime(bool devicesOnly) const {
  std::optional<Millis> due;
  if (!deviceQueue_.empty()) due = deviceQueue_.begin()->first.due;
  if (!devicesOnly && !coreQueue_.empty()) {
    const Millis core = coreQueue_.begin()->first.due;
    due = due ? std::min(*due, core) : core;
  }
  return due;
}

void QueuedEventLoop::sleep(Millis ms) {
  syncClock();
  const Millis until = now_ + std::max<Millis>(ms, 0);
  while (runOne(until, true)) {
  }
  advanceClockTo(until);
}

bool QueuedEventLoop::runOne(Millis until, bool devicesOnly) {
  const bool deviceDue = !deviceQueue_.empty() && deviceQueue_.begin()->first.due <= until;
  const bool coreDue =
      !devicesOnly && !coreQueue_.empty() && coreQueue_.begin()->first.due <= until;
  if (!deviceDue && !coreDue) return false;

  const bool takeDevice =
      deviceDue && (!coreDue || deviceQueue_.begin()->first < coreQueue_.begin()->first);
  if (takeDevice) {
    auto node = deviceQueue_.extract(deviceQueue_.begin());
    advanceClockTo(node.key().due);
    node.mapped()();
    return true;
  }
  auto node = coreQueue_.extract(coreQueue_.begin());
  advanceClockTo(node.key().due);
  const CoreEvent event = node.mapped();
  if (event.kind == CoreEvent::Kind::Timer) {
    armedTimers_.erase(event.a);
    fireTimer(event.a);
  } else {
    deliverCommand(event.a, event.b);
  }
  return true;
}

void QueuedEventLoop::runFor(Millis ms) {
  syncClock();
  const Millis until = now_ + std::max<Millis>(ms, 0);
  while (runOne(until, false)) {
  }
  advanceClockTo(until);
}

bool QueuedEventLoop::runUntil(const std::function<bool()>& done, Millis limit) {
  syncClock();
  const Millis until = now_ + std::max<Millis>(limit, 0);
  if (done()) return true;
  while (runOne(until, false)) {
    if (done()) return true;
  }
  advanceClockTo(until);
  return done();
}

}  // namespace tintra
