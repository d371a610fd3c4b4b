// A push button, check box or radio button, plain or push-like, over a Button model.
#pragma once

#include <QAbstractButton>

#include "gui/views/control_view.h"

namespace tintra {

class ButtonView final : public TypedControlView<Button, QAbstractButton> {
 public:
  // Makes the widget that fits the model's kind, with its view.
  static QAbstractButton* create(Button& model, QWidget* parent = nullptr);

 private:
  ButtonView(Button& model, QAbstractButton& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
