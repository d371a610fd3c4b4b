// The core's event loop on Qt's own: real-time timers, posted commands, and sleeps that keep the
// window painting.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/queued_event_loop.h"

namespace tintra {

// The shared queue decides the order (due time, then arming order), exactly as on the virtual
// clock; one Qt timer wakes the loop when the earliest entry falls due.
//
// While a core handler runs, no other core timer or command runs, not even while it shows a modal
// dialog: the core never sees a tick interleave a step, as on the virtual clock. Device events
// keep running throughout. While the core sleeps, the window still paints and answers the window
// manager and the operator's input that only changes the view (tabs, scrolling, opening a list);
// input that reaches the core and close requests wait until the sleep ends.
class QtEventLoop final : public QueuedEventLoop {
 public:
  QtEventLoop();

  void setTimer(int id, Millis delay) override;
  void postCommand(int group, int value) override;
  void scheduleDeviceEvent(Millis delay, std::function<void()> event) override;
  void sleep(Millis ms) override;
  // The wall clock: milliseconds since the loop was made, never going back.
  Millis now() const override;

 protected:
  void advanceClockTo(Millis time) override;
  // Brings the queue's clock up to the wall clock, so that new entries count from the real now.
  void syncClock() override;

 private:
  Millis elapsed() const { return clock_.elapsed(); }
  // Blocks for `ms` while Qt paints and answers the window manager.
  void waitPainting(Millis ms);
  // Runs whatever is due; the wake-up timer's handler.
  void dispatch();
  void armWakeUp();

  QElapsedTimer clock_;
  QTimer wakeUp_;
  bool dispatching_ = false;
  int sleepDepth_ = 0;
};

}  // namespace tintra
