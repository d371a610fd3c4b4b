// A panel's warm-up after switch-on: the light and the white settle as the backlight and the
// liquid crystal reach their working temperature.
#pragma once

#include <array>
#include <cstdint>

#include "platform/event_loop.h"

namespace tintra::sim {

struct WarmUpState {
  std::array<double, 3> channelScale{1.0, 1.0, 1.0};  // light of each sub-pixel, 1 when warm
  double exponentShift = 0.0;                         // added to every sub-pixel's exponent
};

class WarmUp {
 public:
  // `seed` draws this unit's amounts and time constants; a warm panel (`cold` false) has settled.
  WarmUp(std::uint32_t seed, bool cold);

  WarmUpState after(Millis sinceSwitchOn) const;

 private:
  bool cold_;
  // Shortfall of each sub-pixel's light at switch-on (fraction) and its time constant in ms: the
  // backlight's output rises as it warms, its phosphor-converted red and green unlike its blue.
  std::array<double, 3> shortfall_{};
  double lightTimeMs_ = 1.0;
  // Extra exponent of the cold cell (a cold liquid crystal switches more steeply) and its time
  // constant: the cell warms more slowly than the backlight that heats it.
  double coldExponent_ = 0.0;
  double cellTimeMs_ = 1.0;
};

}  // namespace tintra::sim
