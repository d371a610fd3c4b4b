/*
 * Chooses a backlight level by reading the native white at one level after another. NextBacklight
 * is given every try so far and returns either the next level to read or the level to keep.
 * TargetWhiteShare gives the share of native white luminance that the target's chromaticity can
 * keep at full drive.
 */
#include "calibration/quick_lut/backlight_choice.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

constexpr double kAcceptBelow = 0.975;
constexpr double kAcceptAbove = 1.04;

bool accepted(const BacklightTry& t, double aimY) {
  return t.whiteY >= kAcceptBelow * aimY && t.whiteY <= kAcceptAbove * aimY;
}

// Of the levels read, the dimmest that still reaches the lower edge of the window; the brightest
// when none does.
int bestOf(std::span<const BacklightTry> tries, double aimY) {
  // tries must not be empty, because the result is dereferenced. The first try starts as best. A
  // try that reaches the lower edge replaces a best that does not, or a best that reads brighter.
  // A try short of the edge replaces only a best that is also short and reads darker.
  const BacklightTry* best = nullptr;
  for (const BacklightTry& t : tries) {
    const bool reaches = t.whiteY >= kAcceptBelow * aimY;
    if (!best) {
      best = &t;
    } else if (reaches && (best->whiteY < kAcceptBelow * aimY || t.whiteY < best->whiteY)) {
      best = &t;
    } else if (!reaches && best->whiteY < kAcceptBelow * aimY && t.whiteY > best->whiteY) {
      best = &t;
    }
  }
  return best->level;
}

}  // namespace

double TargetWhiteShare(const std::array<PanelXyz, 3>& primaries, const PanelXyz& targetWhite) {
  Eigen::Matrix3d p;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) p(i, c) = primaries[c][i];
  const double nativeY = p.row(1).sum();
  if (!(targetWhite[1] > 0.0) || !(nativeY > 0.0) || std::abs(p.determinant()) < 1e-12) return 1.0;
  const Eigen::Vector3d w(targetWhite[0] / targetWhite[1], 1.0, targetWhite[2] / targetWhite[1]);
  // These are the channel drives that give the target chromaticity at Y = 1. For example, a
  // largest drive of 0.005 with a native Y of 250 gives k = 200 and a share of 0.8.
  const Eigen::Vector3d light = p.partialPivLu().solve(w);
  const double largest = light.maxCoeff();
  if (!(largest > 0.0)) return 1.0;
  // k w with k = 1 / largest is the brightest white of that chromaticity; its Y is k.
  return std::min(1.0, 1.0 / largest / nativeY);
}

BacklightStep NextBacklight(std::span<const BacklightTry> tries, double aimY) {
  const BacklightTry& last = tries.back();
  if (!(last.whiteY > 0.0)) return {bestOf(tries, aimY), true};
  if (accepted(last, aimY)) return {last.level, true};
  // A first reading that is neither accepted nor too bright lies below the window at full
  // backlight, so full backlight is kept.
  if (tries.size() == 1 && last.whiteY <= kAcceptAbove * aimY) return {last.level, true};
  if (static_cast<int>(tries.size()) >= kBacklightTries) return {bestOf(tries, aimY), true};
  double next = 0.0;
  if (tries.size() == 1) {
    next = last.level * aimY / last.whiteY;
  } else {
    const BacklightTry& before = tries[tries.size() - 2];
    const double slope = (last.whiteY - before.whiteY) / (last.level - before.level);
    // For example, tries (100, 250) and (42, 110) with an aim of 104 give a slope of 2.414 and a
    // next level of 42 − 6/2.414 ≈ 39.5, which rounds to 40. A slope that is not positive falls
    // back to the proportional guess.
    next =
        slope > 0.0 ? last.level + (aimY - last.whiteY) / slope : last.level * aimY / last.whiteY;
  }
  const int level = std::clamp(static_cast<int>(std::lround(next)), 0, kBacklightFull);
  const bool triedBefore = std::any_of(tries.begin(), tries.end(),
                                       [level](const BacklightTry& t) { return t.level == level; });
  // A level already read would only repeat itself, so the search ends with the best try.
  if (triedBefore) return {bestOf(tries, aimY), true};
  return {level, false};
}

}  // namespace tintra
