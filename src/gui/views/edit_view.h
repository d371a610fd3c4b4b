// A one-line edit box over an Edit model.
#pragma once

#include <QLineEdit>

#include "gui/views/control_view.h"

namespace tintra {

class EditView final : public TypedControlView<Edit, QLineEdit> {
 public:
  static QLineEdit* create(Edit& model, QWidget* parent = nullptr);

 private:
  EditView(Edit& model, QLineEdit& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
