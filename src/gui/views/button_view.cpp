#include "gui/views/button_view.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace tintra {
namespace {

// A push-like button that stays in: drawn filled and sunken so that "in" cannot be mistaken for
// "out" at a glance, which the toolkit's own shading barely shows.
QPushButton* makePushLike(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setCheckable(true);
  button->setStyleSheet(
      QStringLiteral("QPushButton:checked { background-color: palette(highlight);"
                     " color: palette(highlighted-text); border: 2px inset palette(shadow);"
                     " border-radius: 3px; padding: 4px 8px; }"
                     "QPushButton:checked:disabled { background-color: palette(mid);"
                     " color: palette(midlight); }"));
  return button;
}

QAbstractButton* makeButton(Button::Kind kind, QWidget* parent) {
  switch (kind) {
    case Button::Kind::CheckBox:
      return new QCheckBox(parent);
    case Button::Kind::PushLikeCheckBox:
      return makePushLike(parent);
    case Button::Kind::PushLikeRadio: {
      QPushButton* button = makePushLike(parent);
      // As for radio buttons, the model's group decides which one is in.
      button->setAutoExclusive(false);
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
