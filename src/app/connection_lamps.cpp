#include "app/connection_lamps.h"

#include <initializer_list>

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

bool ConnectionLamps::Lamp::newlySilent(bool force) {
  if (lit) silenceTold = false;
  if (force) silenceTold = true;
  if (lit || silenceTold || misses <= kMissesToDarken) return false;
  silenceTold = true;
  return true;
}

ConnectionLamps::Changes ConnectionLamps::update(int monitorOk, int meterOk, bool force) {
  const bool monitorChanged = monitor_.tick(monitorOk, force);
  const bool meterChanged = meter_.tick(meterOk, force);
  return {monitorChanged, meterChanged, monitor_.newlySilent(force), meter_.newlySilent(force)};
}

ConnectionLamps::Changes ConnectionLamps::updateMonitor(int monitorOk) {
  const bool monitorChanged = monitor_.tick(monitorOk, false);
  return {monitorChanged, false, monitor_.newlySilent(false), false};
}

void ConnectionLamps::watchAfresh() {
  for (Lamp* lamp : {&monitor_, &meter_}) {
    lamp->silenceTold = false;
    lamp->misses = 1;  // counted from Connect on
  }
}

}  // namespace tintra
