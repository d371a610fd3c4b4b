// The event queue shared by the virtual-time and the real-time loops; only the clock differs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/event_loop.h"

namespace tintra {

class QueuedEventLoop : public EventLoop {
 public:
  void setTimer(int id, Millis delay) override;
  void killTimer(int id) override;
  bool isTimerArmed(int id) const override;
  void postCommand(int group, int value) override;
  void sleep(Millis ms) override;
  Millis now() const override { return now_; }
  void scheduleDeviceEvent(Millis delay, std::function<void()> event) override;

  // Runs every event due within the next `ms`, then leaves the clock at now + ms.
  void runFor(Millis ms);
  // Runs events until `done` holds (checked after each event) or `limit` ms have passed.
  // Returns whether `done` held.
  bool runUntil(const std::function<bool()>& done, Millis limit);
  // Whether the core has anything queued (timers or commands); device events not counted.
  bool hasCoreEvents() const { return !coreQueue_.empty(); }
  // How many device events wait (bytes in flight on simulated wires among them).
  std::size_t deviceEventsQueued() const { return deviceQueue_.size(); }
  // When the earliest queued event falls due (device events only, or everything); none when
  // nothing is queued.
  std::optional<Millis> nextDueTime(bool devicesOnly) const;

 protected:
  // Brings the clock to `time` (virtual: jump; real time: wait). Never moves it backwards.
  virtual void advanceClockTo(Millis time) = 0;
  // Brings the clock up to the present before something new is queued, so that a delay counts
  // from now and not from the start of a long handler (a real clock moves on meanwhile).
  virtual void syncClock() {}
  void setNow(Millis time) { now_ = time; }

 private:
  struct Key {
    Millis due;
    std::uint64_t order;
    auto operator<=>(const Key&) const = default;
  };
  struct CoreEvent {
    enum class Kind { Timer, Command } kind;
    int a;  // timer id, or command group
    int b;  // command value
  };

  Key nextKey(Millis delay) { return Key{now_ + delay, ++order_}; }
  // Runs the earliest event due at or before `until` (device events only when `devicesOnly`).
  // Returns false when none is due.
  bool runOne(Millis until, bool devicesOnly);

  Millis now_ = 0;
  std::uint64_t order_ = 0;
  std::map<Key, CoreEvent> coreQueue_;
  std::map<int, Key> armedTimers_;
  std::map<Key, std::function<void()>> deviceQueue_;
};

}  // namespace tintra
