#include "gui/views/button_view.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace tintra {
namespace {

QAbstractButton* makeButton(Button::Kind kind, QWidget* parent) {
  switch (kind) {
    case Button::Kind::CheckBox:
      return new QCheckBox(parent);
    case Button::Kind::PushLikeCheckBox: {
      auto* button = new QPushButton(parent);
      button->setCheckable(true);
      return button;
    }
    case Button::Kind::Radio: {
      auto* button = new QRadioButton(parent);
      // The model's radio group decides which one is on.
      button->setAutoExclusive(false);
      return button;
    }
    case Button::Kind::Push:
      break;
  }
  return new QPushButton(parent);
}

}  // namespace

QAbstractButton* ButtonView::create(Button& model, QWidget* parent) {
  QAbstractButton* widget = makeButton(model.kind(), parent);
  new ButtonView(model, *widget);
  return widget;
}

ButtonView::ButtonView(Button& model, QAbstractButton& widget) : TypedControlView(model, widget) {
  QObject::connect(&widget_, &QAbstractButton::clicked, this, [this] {
    model_.click();
    mirrorAll();
  });
  mirrorAll();
}

void ButtonView::mirror(Change change) {
  if (change == Change::Caption) widget_.setText(QString::fromStdString(model_.caption()));
  if (change == Change::Check) widget_.setChecked(model_.isChecked());
}

}  // namespace tintra
