#include "app/connection_lamps.h"

namespace tintra {

bool ConnectionLamps::Lamp::tick(int ok, bool force) {
  if (force) misses = kMissesToDarken;
  if (ok > 0) {
    misses = 1;
    lit = true;
  } else if (++misses > kMissesToDarken) {
    lit = false;
  }
  const bool changed = lit != shown;
  shown = lit;
  return changed;
}

ConnectionLamps::Changes ConnectionLamps::update(int monitorOk, int meterOk, bool force) {
  const bool monitorChanged = monitor_.tick(monitorOk, force);
  const bool meterChanged = meter_.tick(meterOk, force);
  return {monitorChanged, meterChanged};
}

}  // namespace tintra
