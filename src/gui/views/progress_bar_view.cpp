#include "gui/views/progress_bar_view.h"

#include <algorithm>

namespace tintra {

QProgressBar* ProgressBarView::create(ProgressBar& model, QWidget* parent) {
  auto* widget = new QProgressBar(parent);
  widget->setTextVisible(false);
  new ProgressBarView(model, *widget);
  return widget;
}

ProgressBarView::ProgressBarView(ProgressBar& model, QProgressBar& widget)
    : TypedControlView(model, widget) {
  mirrorAll();
}

void ProgressBarView::mirror(Change change) {
  if (change != Change::Range && change != Change::Position) return;
  // An empty range would make Qt's bar a busy indicator; the model's bar just stands still.
  widget_.setRange(model_.lower(), std::max(model_.upper(), model_.lower() + 1));
  widget_.setValue(model_.position());
}

}  // namespace tintra
