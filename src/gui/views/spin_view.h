// The two arrows of an up-down control over a Spin model; its number is in a separate edit box.
#pragma once

#include <QWidget>

#include "gui/views/control_view.h"

namespace tintra {

// The up arrow steps by +1, the down arrow by -1; held down, an arrow repeats.
class SpinView final : public ControlView {
 public:
  static QWidget* create(Spin& model, QWidget* parent = nullptr);

 private:
  SpinView(Spin& model, QWidget& widget);
  void mirror(Change) override {}
};

}  // namespace tintra
