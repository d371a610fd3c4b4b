// The main window's probe-position indicator: a dashed circle at one of nine places on a 3×3 grid
// of the screen, where the operator is to put the meter's probe.
#pragma once

#include "platform/controls.h"

namespace tintra {

// 1 centre, 2 left middle, 3 top left, 4 top middle, 5 top right, 6 right middle, 7 bottom right,
// 8 bottom middle, 9 bottom left; 0 (or anything else) no position.
using ProbePosition = int;

class ProbeIndicator final : public Control {
 public:
  explicit ProbeIndicator(int id) : Control(id) {}

  // Shows `position` now and at every later repaint.
  void DrawProbePosition(ProbePosition position);
  ProbePosition position() const { return position_; }

 private:
  ProbePosition position_ = 0;
};

}  // namespace tintra
