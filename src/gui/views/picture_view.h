// A picture over a Picture model, showing the program's image of that name.
#pragma once

#include <QLabel>

#include "gui/views/control_view.h"

namespace tintra {

// An unknown name shows nothing.
class PictureView final : public TypedControlView<Picture, QLabel> {
 public:
  static QLabel* create(Picture& model, QWidget* parent = nullptr);

 private:
  PictureView(Picture& model, QLabel& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
