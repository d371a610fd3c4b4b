#include "sim/panel/panel_uniformity.h"

#include <random>

namespace tintra::sim {
namespace {

// Column and row of each place, -1 left or top … 1 right or bottom.
struct Offset {
  int column;
  int row;
};
constexpr std::array<Offset, kScreenPlaceCount> kPlaceOffsets{
    {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};

}  // namespace

PanelUniformity::PanelUniformity(std::uint32_t seed, bool uniform) {
  for (auto& place : places_) place = {1.0, 1.0, 1.0};
  if (uniform) return;
  // Its own stream, so the shading of a unit moves neither its noise nor its warm-up.
  std::mt19937 random(seed ^ 0x5BADu);
  auto between = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  // An edge-lit backlight: the light falls off quadratically away from the centre along each
  // axis, more again in the corners where both edges' losses meet, with a slight tilt where the
  // diffuser sits a little off true. About 2–8 % at the edges' middles and 5–15 % in the corners.
  const double horizontal = between(0.025, 0.05);
  const double vertical = between(0.025, 0.05);
  const double corner = between(0.015, 0.035);
  const double tiltX = between(-0.01, 0.01);
  const double tiltY = between(-0.01, 0.01);
  // The light guide absorbs short and long wavelengths unequally over its length, so the white
  // shifts in tint towards the edges: up to about 1.5 % of a channel per edge.
  // Blue, at the short end, always moves by some of that; red may move either way or barely.
  const double blueSign = between(0.0, 1.0) < 0.5 ? -1.0 : 1.0;
  const std::array<double, 3> tint{between(-0.01, 0.01), 0.0, blueSign * between(0.006, 0.015)};
  for (int p = 0; p < kScreenPlaceCount; ++p) {
    const double u = kPlaceOffsets[p].column;
    const double v = kPlaceOffsets[p].row;
    const double light = 1.0 - horizontal * u * u - vertical * v * v - corner * u * u * v * v +
                         tiltX * u + tiltY * v;
    const double edge = u * u + v * v;  // 0 centre, 1 edge, 2 corner
    for (int c = 0; c < 3; ++c) places_[p][c] = light * (1.0 + tint[c] * edge);
  }
}

std::array<double, 3> PanelUniformity::at(int place) const {
  if (place < 0 || place >= kScreenPlaceCount) return {1.0, 1.0, 1.0};
  return places_[static_cast<std::size_t>(place)];
}

}  // namespace tintra::sim
