// Holds back the operator's input that reaches the core for a while, to deliver it afterwards;
// input that only changes the view goes through at once.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace tintra {

// While it exists, mouse, keyboard and other input events and close requests that could reach the
// core are held instead of delivered; when it ends, they are posted again in their order. Input
// that only changes what the window shows goes through: switching tabs, scrolling, opening a
// drop-down list and moving in it, hovering.
class InputDeferral final : public QObject {
 public:
  InputDeferral();
  ~InputDeferral() override;

  // Runs `action` now, or, while input is held, after the held input in its order. For a view
  // that answers the operator at once but tells the core only when the core is free. Dropped when
  // `context` goes first.
  static void runInTurn(QObject* context, std::function<void()> action);

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  void hold(QObject& receiver, const QEvent& event);

  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;  // held input, or
    std::function<void()> action;   // an action of a view
  };

  std::vector<Held> held_;
  InputDeferral* outer_;  // the deferral this one nests in, if any
};

}  // namespace tintra
