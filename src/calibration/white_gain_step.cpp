#include "calibration/white_gain_step.h"

#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

constexpr double kNoLuminanceError = 1.0;
constexpr double kTransferLimit = 50.0;  // |dY| from which excess gain is not moved
constexpr double kDCinemaLuminanceShare = 3.0;

// old + increment, rounded half away in the increment's direction (an increment of 0 rounds
// down, as the monitor's firmware tools always have).
int movedGain(int old, double increment) {
  const double moved = old + increment;
  return static_cast<int>(increment > 0.0 ? moved + 0.5 : moved - 0.5);
}

}  // namespace

WhiteGainMove NextWhiteGains(const WhiteGainInput& in) {
  double dY = -kGainPerRootLuminance * (std::sqrt(in.luminance) - std::sqrt(in.targetLuminance));
  if (std::abs(dY) <= kNoLuminanceError) dY = 0.0;
  if (in.dCinemaSpace) dY /= kDCinemaLuminanceShare;
  const double du = in.uPrime - in.targetU;
  const double dv = in.vPrime - in.targetV;
  int r = movedGain(in.gains.red, dY - kGainPerU * du);
  int g = movedGain(in.gains.green, dY + kGainPerU * du);
  int b = movedGain(in.gains.blue, dY + kGainPerV * dv);
  if (b < 0) {
    r -= b;
    g -= b;
    b = 0;
  }
  if (std::abs(dY) < kTransferLimit && r > kMaxGain) {
    g += kMaxGain - r;
    b += kMaxGain - r;
    r = kMaxGain;
    dY = 0.0;
  }
  if (std::abs(dY) < kTransferLimit && g > kMaxGain) {
    r += kMaxGain - g;
    b += kMaxGain - g;
    g = kMaxGain;
    dY = 0.0;
  }
  if (std::abs(dY) < kTransferLimit && b > kMaxGain) {
    r += kMaxGain - b;
    g += kMaxGain - b;
    b = kMaxGain;
    dY = 0.0;
    if (r > kMaxGain) r -= 2;
    if (g > kMaxGain) g -= 2;
  }
  WhiteGainMove move{{r, g, b}, dY, true, false};
  if (dY == 0.0 && r == kMaxGain && b == kMaxGain) {
    move.next.red = kBackedOffRed;
    move.pass = false;
    move.backedOff = true;
  }
  return move;
}

GainTriple LimitedGains(const GainTriple& gains) {
  return {std::clamp(gains.red, 0, kMaxGain), std::clamp(gains.green, 0, kMaxGain),
          std::clamp(gains.blue, 0, kMaxGain)};
}

}  // namespace tintra
