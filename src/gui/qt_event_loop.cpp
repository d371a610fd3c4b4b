#include "gui/qt_event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "gui/input_deferral.h"

namespace tintra {
namespace {

// Drops the due times up to `time`: everything due by then has run.
void forgetUpTo(std::multiset<Millis>& due, Millis time) {
  due.erase(due.begin(), due.upper_bound(time));
}

}  // namespace

QtEventLoop::QtEventLoop() {
  clock_.start();
  wakeUp_.setSingleShot(true);
  wakeUp_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wakeUp_, &QTimer::timeout, [this] { dispatch(); });
}

void QtEventLoop::setTimer(int id, Millis delay) {
  syncClock();
  QueuedEventLoop::setTimer(id, delay);
  coreDue_.insert(QueuedEventLoop::now() + std::max<Millis>(delay, 0));
  armWakeUp();
}

void QtEventLoop::postCommand(int group, int value) {
  syncClock();
  QueuedEventLoop::postCommand(group, value);
  coreDue_.insert(QueuedEventLoop::now());
  armWakeUp();
}

void QtEventLoop::scheduleDeviceEvent(Millis delay, std::function<void()> event) {
  syncClock();
  QueuedEventLoop::scheduleDeviceEvent(delay, std::move(event));
  deviceDue_.insert(QueuedEventLoop::now() + std::max<Millis>(delay, 0));
  armWakeUp();
}

void QtEventLoop::sleep(Millis ms) {
  syncClock();
  const Millis until = QueuedEventLoop::now() + std::max<Millis>(ms, 0);
  {
    const InputDeferral deferral;
    ++sleepDepth_;
    // Even a sleep that is over before it could wait shows what the core changed so far.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QueuedEventLoop::sleep(ms);
    --sleepDepth_;
  }
  forgetUpTo(deviceDue_, until);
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
  if (painting.exec(QEventLoop::ExcludeUserInputEvents) < 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtEventLoop::dispatch() {
  // A sleeping core runs its due device events itself and re-arms the wake-up when it wakes.
  if (sleepDepth_ > 0) return;
  syncClock();
  const Millis until = QueuedEventLoop::now();
  if (dispatching_) {
    // A core handler is still running (it shows a modal dialog): devices only.
    QueuedEventLoop::sleep(0);
    forgetUpTo(deviceDue_, until);
  } else {
    dispatching_ = true;
    runFor(0);
    dispatching_ = false;
    forgetUpTo(coreDue_, until);
    forgetUpTo(deviceDue_, until);
  }
  armWakeUp();
}

void QtEventLoop::armWakeUp() {
  Millis next = std::numeric_limits<Millis>::max();
  if (!deviceDue_.empty()) next = *deviceDue_.begin();
  if (!dispatching_ && !coreDue_.empty()) next = std::min(next, *coreDue_.begin());
  if (next == std::numeric_limits<Millis>::max()) {
    wakeUp_.stop();
    return;
  }
  wakeUp_.start(std::chrono::milliseconds(std::max<Millis>(next - elapsed(), 0)));
}

}  // namespace tintra
