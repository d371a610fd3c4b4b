// How the light of a panel varies over its face: the backlight falls off towards the edges and
// corners, and its colour drifts a little with it.
#pragma once

#include <array>
#include <cstdint>

namespace tintra::sim {

// The monitor's nine probe-marker places: 0 centre, 1 left middle, 2 left top, 3 centre top,
// 4 right top, 5 right middle, 6 right bottom, 7 centre bottom, 8 left bottom.
inline constexpr int kScreenPlaceCount = 9;

class PanelUniformity {
 public:
  // `seed` draws this unit's falloff and tint; a uniform panel is the same everywhere.
  PanelUniformity(std::uint32_t seed, bool uniform);

  // Light of each sub-pixel (red, green, blue) at `place` relative to the centre; 1 at the
  // centre, and everywhere on a uniform panel or for a place off the screen's nine.
  std::array<double, 3> at(int place) const;

 private:
  std::array<std::array<double, 3>, kScreenPlaceCount> places_{};
};

}  // namespace tintra::sim
