#include "calibration/quick_lut/patch_plan.h"

#include <algorithm>

namespace tintra {
namespace {

constexpr int kFullCode = 255;
constexpr int kDarkRampStep = 4;    // codes between ramp patches up to kDarkRampEnd
constexpr int kDarkRampEnd = 24;    // where a panel's curve bends most
constexpr int kRampStep = 8;        // codes between ramp patches above it
constexpr int kGridLevels = 6;      // per axis of the coarse grid: 0, 51 … 255
constexpr int kNeutralStep = 32;    // grey levels the near-neutral patches sit around
constexpr int kNeutralOffset = 12;  // codes one channel moves off the grey

void addOnce(std::vector<LutTriple>& plan, const LutTriple& code) {
  if (std::find(plan.begin(), plan.end(), code) == plan.end()) plan.push_back(code);
}

// 4, 8 … 24, 32, 40 … 248, 255: 35 steps.
std::vector<int> rampCodes() {
  std::vector<int> codes;
  for (int code = kDarkRampStep; code < kDarkRampEnd; code += kDarkRampStep) codes.push_back(code);
  for (int code = kDarkRampEnd; code < kFullCode; code += kRampStep) codes.push_back(code);
  codes.push_back(kFullCode);
  return codes;
}

}  // namespace

std::vector<LutTriple> QuickLutPlan() {
  std::vector<LutTriple> plan;
  addOnce(plan, {0, 0, 0});
  for (int channel = 0; channel < 3; ++channel) {
    for (int code : rampCodes()) {
      LutTriple patch{0, 0, 0};
      patch[static_cast<std::size_t>(channel)] = code;
      addOnce(plan, patch);
    }
  }
  for (int code : rampCodes()) addOnce(plan, {code, code, code});

  // A serpentine: each step of the grid changes one channel by one grid level.
  const int gridStep = kFullCode / (kGridLevels - 1);
  for (int b = 0; b < kGridLevels; ++b) {
    for (int gi = 0; gi < kGridLevels; ++gi) {
      const int g = b % 2 == 0 ? gi : kGridLevels - 1 - gi;
      for (int ri = 0; ri < kGridLevels; ++ri) {
        const int r = (b * kGridLevels + gi) % 2 == 0 ? ri : kGridLevels - 1 - ri;
        addOnce(plan, {r * gridStep, g * gridStep, b * gridStep});
      }
    }
  }

  // Greys nudged towards and away from each primary, where the eye is least forgiving.
  for (int grey = kNeutralStep; grey < kFullCode; grey += kNeutralStep) {
    for (int channel = 0; channel < 3; ++channel) {
      for (int sign : {1, -1}) {
        LutTriple patch{grey, grey, grey};
        auto& value = patch[static_cast<std::size_t>(channel)];
        value = std::clamp(value + sign * kNeutralOffset, 0, kFullCode);
        addOnce(plan, patch);
      }
    }
  }
  return plan;
}

}  // namespace tintra
