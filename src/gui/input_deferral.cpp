#include "gui/input_deferral.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

namespace tintra {
namespace {

InputDeferral* innermost = nullptr;

// The nearest ancestor of `widget` (itself included) of type T, not looking past a window.
template <class T>
T* within(QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (auto* found = qobject_cast<T*>(widget)) return found;
    if (widget->isWindow()) break;
  }
  return nullptr;
}

// Whether `widget` is part of an open drop-down list.
bool inDropDownList(QWidget* widget) {
  QWidget* window = widget->window();
  return window->windowType() == Qt::Popup && qobject_cast<QComboBox*>(window->parentWidget());
}

// Whether `object` is a pop-up window (an open list or menu) or such a window's widget.
bool isPopup(const QObject& object) {
  if (const auto* window = qobject_cast<const QWindow*>(&object))
    return window->type() == Qt::Popup;
  if (const auto* widget = qobject_cast<const QWidget*>(&object))
    return widget->window()->windowType() == Qt::Popup;
  return false;
}

bool isMouseButtonEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}

// Keys that move in an open drop-down list or close it without choosing.
bool isListNavigationKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return key.modifiers() == Qt::NoModifier;
    default:
      return false;
  }
}

// Whether `event` for `widget` only changes what the window shows.
bool onlyChangesTheView(QWidget& widget, QEvent& event) {
  const QEvent::Type type = event.type();
  switch (type) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
      return true;
    case QEvent::MouseMove:
      // Pointing without a button pressed; a drag goes with its press.
      if (static_cast<QMouseEvent&>(event).buttons() == Qt::NoButton) return true;
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return inDropDownList(&widget) && isListNavigationKey(static_cast<QKeyEvent&>(event));
    default:
      break;
  }
  const bool mouse = isMouseButtonEvent(type) || type == QEvent::MouseMove;
  const bool wheel = type == QEvent::Wheel;
  if (!mouse && !wheel) return false;
  // Scrolling, and switching tabs (the tab view tells the core in turn).
  if (within<QScrollBar>(&widget) || within<QTabBar>(&widget)) return true;
  if (inDropDownList(&widget)) {
    // Pointing and scrolling in an open list; letting go on an entry chooses it.
    return !(type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) ||
           !within<QAbstractItemView>(&widget);
  }
  // A wheel turned over a closed list or a number box would change its value.
  if (wheel) return !within<QComboBox>(&widget) && !within<QAbstractSpinBox>(&widget);
  // A press opens a closed list.
  return isMouseButtonEvent(type) && qobject_cast<QComboBox*>(&widget);
}

}  // namespace

InputDeferral::InputDeferral() : outer_(innermost) {
  innermost = this;
  QCoreApplication::instance()->installEventFilter(this);
}

InputDeferral::~InputDeferral() {
  QCoreApplication::instance()->removeEventFilter(this);
  innermost = outer_;
  for (Held& held : held_) {
    if (!held.receiver) continue;
    if (held.event) {
      QCoreApplication::postEvent(held.receiver, held.event.release());
    } else {
      // Queued behind the events posted before it; held again if the core is busy once more.
      QMetaObject::invokeMethod(
          held.receiver,
          [context = held.receiver.data(), action = std::move(held.action)] {
            runInTurn(context, action);
          },
          Qt::QueuedConnection);
    }
  }
}

void InputDeferral::runInTurn(QObject* context, std::function<void()> action) {
  if (!innermost) {
    action();
    return;
  }
  innermost->held_.push_back({context, nullptr, std::move(action)});
}

bool InputDeferral::eventFilter(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::Close) {
    // An open list closes at once; a window asked to close stays open for now (not accepted).
    if (isPopup(*receiver)) return false;
    hold(*receiver, *event);
    event->ignore();
    return true;
  }
  if (!event->isInputEvent()) return false;
  // A window passes input on to its widgets, where it is judged.
  if (receiver->isWindowType()) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken as the widget's own key, so that no shortcut acts now; the key itself is held.
    event->accept();
    return true;
  }
  if (auto* widget = qobject_cast<QWidget*>(receiver);
      widget && onlyChangesTheView(*widget, *event))
    return false;
  hold(*receiver, *event);
  // Accepted, so that it is not passed on to the parents as well.
  event->accept();
  return true;
}

void InputDeferral::hold(QObject& receiver, const QEvent& event) {
  held_.push_back({&receiver, std::unique_ptr<QEvent>(event.clone()), nullptr});
}

}  // namespace tintra
