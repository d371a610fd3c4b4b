/*
 * Builds the spin control's two arrow buttons, stacked without margins inside a plain widget. Each
 * click calls the model's spin with +1 or -1. The view mirrors only ControlView's enabled and
 * visible state onto the widget.
 */
#include "gui/views/spin_view.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace tintra {
namespace {

QToolButton* makeArrow(Qt::ArrowType arrow, const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setObjectName(QString::fromLatin1(name));
  // Holding an arrow down sends repeated clicks, so one spin per repeat.
  button->setAutoRepeat(true);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  return button;
}

}  // namespace

QWidget* SpinView::create(Spin& model, QWidget* parent) {
  auto* widget = new QWidget(parent);
  new SpinView(model, *widget);
  return widget;
}

SpinView::SpinView(Spin& model, QWidget& widget) : ControlView(model, widget) {
  auto* layout = new QVBoxLayout(&widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const auto& [arrow, name, delta] :
       {std::tuple{Qt::UpArrow, "up", +1}, std::tuple{Qt::DownArrow, "down", -1}}) {
    QToolButton* button = makeArrow(arrow, name, &widget);
    layout->addWidget(button);
    const int step = delta;
    // step is copied into the lambda, while the model is held by reference and must outlive the
    // buttons.
    QObject::connect(button, &QToolButton::clicked, this, [&model, step] { model.spin(step); });
  }
  mirrorAll();
}

}  // namespace tintra
