#include "gui/views/control_view.h"

#include <QSignalBlocker>

namespace tintra {

ControlView::ControlView(Control& model, QWidget& widget)
    : QObject(&widget), control_(model), controlWidget_(widget) {
  token_ = control_.observe([this](Change change) { mirrorGuarded(change); });
}

ControlView::~ControlView() {
  control_.unobserve(token_);
}

void ControlView::mirrorAll() {
  for (Change change : {Change::State, Change::Caption, Change::Items, Change::Text,
                        Change::Selection, Change::Check, Change::Range, Change::Position}) {
    mirrorGuarded(change);
  }
}

void ControlView::mirrorGuarded(Change change) {
  const QSignalBlocker blocker(&controlWidget_);
  if (change == Change::State) mirrorState();
  mirror(change);
}

void ControlView::mirrorState() {
  controlWidget_.setEnabled(control_.isEnabled());
  // Only a change is passed on: showing a widget that was never hidden would open a parentless
  // one as a window of its own.
  if (control_.isVisible() != shownVisible_) {
    shownVisible_ = control_.isVisible();
    controlWidget_.setVisible(shownVisible_);
  }
}

}  // namespace tintra
