// A progress bar over a ProgressBar model.
#pragma once

#include <QProgressBar>

#include "gui/views/control_view.h"

namespace tintra {

class ProgressBarView final : public TypedControlView<ProgressBar, QProgressBar> {
 public:
  static QProgressBar* create(ProgressBar& model, QWidget* parent = nullptr);

 private:
  ProgressBarView(ProgressBar& model, QProgressBar& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
