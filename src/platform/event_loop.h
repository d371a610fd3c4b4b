// The event loop the core runs on: one-shot timers by id, posted commands, blocking sleep, a clock.
#pragma once

#include <cstdint>
#include <functional>

namespace tintra {

using Millis = std::int64_t;

// What the core needs from the message loop of a single-threaded window program. All timers are
// one-shot; the core re-arms what it needs. While the core sleeps, only device events run; core
// timers and posted commands that fall due meanwhile run after the sleeping handler returns.
class EventLoop {
 public:
  using TimerHandler = std::function<void(int timerId)>;
  using CommandHandler = std::function<void(int group, int value)>;

  virtual ~EventLoop() = default;

  // Arms timer `id` to fire once after `delay` ms; arming an armed id re-arms it.
  virtual void setTimer(int id, Millis delay) = 0;
  // Disarms timer `id`; harmless when it is not armed.
  virtual void killTimer(int id) = 0;
  virtual bool isTimerArmed(int id) const = 0;
  // Queues a command behind everything already due, like a posted window message.
  virtual void postCommand(int group, int value) = 0;
  // Blocks the core for `ms`; device events keep running.
  virtual void sleep(Millis ms) = 0;
  // Milliseconds since the loop was made.
  virtual Millis now() const = 0;
  // Simulated devices and I/O pollers schedule their own work here; it runs even while the core
  // sleeps.
  virtual void scheduleDeviceEvent(Millis delay, std::function<void()> event) = 0;

  void setTimerHandler(TimerHandler handler) { timerHandler_ = std::move(handler); }
  void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }

 protected:
  void fireTimer(int id) {
    if (timerHandler_) timerHandler_(id);
  }
  void deliverCommand(int group, int value) {
    if (commandHandler_) commandHandler_(group, value);
  }

 private:
  TimerHandler timerHandler_;
  CommandHandler commandHandler_;
};

}  // namespace tintra
