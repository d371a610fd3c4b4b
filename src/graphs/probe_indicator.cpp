// The main window's probe-position indicator.
#include "graphs/probe_indicator.h"

namespace tintra {

void ProbeIndicator::DrawProbePosition(ProbePosition position) {
  position_ = position;
  notify(Change::Position);
}

}  // namespace tintra
