// What an integrating meter reports for the time it looked at the light.
#pragma once

#include "sim/probe_light.h"

namespace tintra::sim {

// The light averaged over an integration window, from its samples at the start and the end: a
// screen still settling reads between its old and new state, as on a real meter.
inline Xyz integratedLight(const Xyz& atStart, const Xyz& atEnd) {
  return Xyz{(atStart.X + atEnd.X) / 2, (atStart.Y + atEnd.Y) / 2, (atStart.Z + atEnd.Z) / 2};
}

}  // namespace tintra::sim
