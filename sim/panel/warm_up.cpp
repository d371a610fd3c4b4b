#include "sim/panel/warm_up.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tintra::sim {
namespace {

constexpr double kMsPerMinute = 60'000.0;

}  // namespace

WarmUp::WarmUp(std::uint32_t seed, bool cold) : cold_(cold) {
  // Its own stream, so the warm-up of a unit does not move its measurement noise.
  std::mt19937 random(seed ^ 0x5EEDu);
  auto between = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  // A few per cent of light over about ten minutes, a little more of it in red and green.
  const double common = between(0.03, 0.06);
  shortfall_ = {common + between(0.005, 0.02), common + between(0.0, 0.015), common};
  lightTimeMs_ = between(6.0, 12.0) * kMsPerMinute;
  coldExponent_ = between(0.05, 0.10);
  cellTimeMs_ = between(12.0, 25.0) * kMsPerMinute;
}

// Each part closes its shortfall exponentially: s(t) = s0 · e^(-t/τ).
WarmUpState WarmUp::after(Millis sinceSwitchOn) const {
  WarmUpState state;
  if (!cold_) return state;
  const double t = static_cast<double>(std::max<Millis>(sinceSwitchOn, 0));
  const double light = std::exp(-t / lightTimeMs_);
  for (int c = 0; c < 3; ++c) state.channelScale[c] = 1.0 - shortfall_[c] * light;
  state.exponentShift = coldExponent_ * std::exp(-t / cellTimeMs_);
  return state;
}

}  // namespace tintra::sim
