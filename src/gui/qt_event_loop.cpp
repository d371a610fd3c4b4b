#include "gui/qt_event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <thread>

#include "gui/input_deferral.h"

namespace tintra {

QtEventLoop::QtEventLoop() {
  clock_.start();
  wakeUp_.setSingleShot(true);
  wakeUp_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wakeUp_, &QTimer::timeout, [this] { dispatch(); });
}

void QtEventLoop::setTimer(int id, Millis delay) {
  QueuedEventLoop::setTimer(id, delay);
  armWakeUp();
}

void QtEventLoop::postCommand(int group, int value) {
  QueuedEventLoop::postCommand(group, value);
  armWakeUp();
}

void QtEventLoop::scheduleDeviceEvent(Millis delay, std::function<void()> event) {
  QueuedEventLoop::scheduleDeviceEvent(delay, std::move(event));
  armWakeUp();
}

void QtEventLoop::sleep(Millis ms) {
  {
    const InputDeferral deferral;
    ++sleepDepth_;
    // Even a sleep that is over before it could wait shows what the core changed so far.
    QCoreApplication::processEvents();
    QueuedEventLoop::sleep(ms);
    --sleepDepth_;
  }
  armWakeUp();
}

Millis QtEventLoop::now() const {
  return std::max(QueuedEventLoop::now(), elapsed());
}

void QtEventLoop::advanceClockTo(Millis time) {
  while (elapsed() < time) waitPainting(time - elapsed());
  syncClock();
}

void QtEventLoop::syncClock() {
  setNow(now());
}

void QtEventLoop::waitPainting(Millis ms) {
  QEventLoop painting;
  QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &painting, &QEventLoop::quit);
  // A loop asked to quit returns at once while the application shuts down; the core's sleep
  // still lasts its time.
  if (painting.exec() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtEventLoop::dispatch() {
  // A sleeping core runs its due device events itself and re-arms the wake-up when it wakes.
  if (sleepDepth_ > 0) return;
  if (dispatching_) {
    // A core handler is still running (it shows a modal dialog): devices only.
    QueuedEventLoop::sleep(0);
  } else {
    dispatching_ = true;
    runFor(0);
    dispatching_ = false;
  }
  armWakeUp();
}

void QtEventLoop::armWakeUp() {
  // While a handler runs, only device events may be woken for; the handler's return re-arms.
  const std::optional<Millis> next = nextDueTime(dispatching_);
  if (!next) {
    wakeUp_.stop();
    return;
  }
  wakeUp_.start(std::chrono::milliseconds(std::max<Millis>(*next - elapsed(), 0)));
}

}  // namespace tintra
