// Holds back the operator's input and close requests for a while, to deliver them afterwards.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

namespace tintra {

// While it exists, mouse, keyboard and other input events and close requests reaching the
// application are held instead of delivered; when it ends, they are posted again in their order.
// The window system's own input queue is held by the event loop flag ExcludeUserInputEvents; this
// catches input that arrives as posted events.
class InputDeferral final : public QObject {
 public:
  InputDeferral();
  ~InputDeferral() override;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace tintra
