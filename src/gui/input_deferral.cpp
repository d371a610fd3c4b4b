#include "gui/input_deferral.h"

#include <QCoreApplication>

namespace tintra {

InputDeferral::InputDeferral() {
  QCoreApplication::instance()->installEventFilter(this);
}

InputDeferral::~InputDeferral() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (auto& [receiver, event] : held_) {
    if (receiver) QCoreApplication::postEvent(receiver, event.release());
  }
}

bool InputDeferral::eventFilter(QObject* receiver, QEvent* event) {
  if (!event->isInputEvent() && event->type() != QEvent::Close) return false;
  held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
  // Not accepted: a window asked to close stays open for now.
  event->ignore();
  return true;
}

}  // namespace tintra
