// A drop-down list over a ComboBox model, as wide as its longest entry up to a limit.
#pragma once

#include <QComboBox>

#include "gui/views/control_view.h"

namespace tintra {

class ComboBoxView final : public TypedControlView<ComboBox, QComboBox> {
 public:
  static QComboBox* create(ComboBox& model, QWidget* parent = nullptr);

 private:
  ComboBoxView(ComboBox& model, QComboBox& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
