/*
 * Builds the codes that HDR tables are refined on. Each target is given in linear mastering-gamut
 * light and taken through the container matrix and the intent's signal encoding to an 8-bit input
 * code. The groups are added in a fixed order and repeated codes are dropped. The list is then cut
 * to kRefinementPatchLimit, so anything lost comes from the last groups.
 */
#include "calibration/quick_lut/hdr_refinement_patches.h"

#include <algorithm>
#include <cmath>

#include "calibration/quick_lut/table_refinement.h"
#include "color/verification_patches.h"

namespace tintra {
namespace {

constexpr int kGreyLevels = 20;
constexpr double kDarkestGrey = 1.0;  // cd/m²
constexpr double kNearGreyShare = 0.15;
constexpr double kSkinExponent = 2.4;

}  // namespace

std::vector<std::array<int, 3>> HdrRefinementPatches(const HdrTargets& targets) {
  const HdrIntent& intent = targets.intent();
  const Matrix3 toContainer = MasteringToContainer(intent.mastering);
  std::vector<std::array<int, 3>> patches;
  // Mastering-gamut linear light in cd/m², as the code of the input that carries it.
  const auto add = [&](Vector3 mastering) {
    // Any channel above the content peak is held at the peak; this includes 4 × the reference
    // white when that exceeds the peak.
    for (double& channel : mastering) channel = std::min(channel, intent.contentPeak);
    const Vector3 signal = targets.signalOf(Multiply(toContainer, mastering));
    std::array<int, 3> code{};
    for (std::size_t c = 0; c < 3; ++c)
      code[c] = static_cast<int>(std::lround(255.0 * std::clamp(signal[c], 0.0, 1.0)));
    // Dark greys that lie close together can round to the same code; only the first copy is kept.
    if (std::find(patches.begin(), patches.end(), code) == patches.end()) patches.push_back(code);
  };
  const double peak = intent.contentPeak;
  for (int level = 0; level < kGreyLevels; ++level) {
    // The greys are spaced in log luminance. With a peak of 1000 cd/m², level 1 is 1000^(1/19) ≈
    // 1.44 cd/m² and level 19 is the peak.
    const double luminance =
        kDarkestGrey * std::pow(peak / kDarkestGrey, level / (kGreyLevels - 1.0));
    add({luminance, luminance, luminance});
  }
  for (double share : {0.75, 0.25})
    for (const Vector3& mix : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1},
                               Vector3{0, 1, 1}, Vector3{1, 0, 1}, Vector3{1, 1, 0}})
      add({mix[0] * share * peak, mix[1] * share * peak, mix[2] * share * peak});
  // Light, dark, pale and tanned skin, their white at the reference white.
  for (const std::array<double, 3>& skin :
       {std::array{194.0, 150.0, 130.0}, std::array{115.0, 82.0, 68.0},
        std::array{224.0, 172.0, 146.0}, std::array{160.0, 110.0, 90.0}}) {
    Vector3 light{};
    for (std::size_t c = 0; c < 3; ++c)
      light[c] = std::pow(skin[c] / 255.0, kSkinExponent) * kHdrReferenceWhite;
    add(light);
  }
  for (double grey : {20.0, kHdrReferenceWhite, 4 * kHdrReferenceWhite})
    for (std::size_t c = 0; c < 3; ++c)
      for (double way : {1.0, -1.0}) {
        Vector3 light{grey, grey, grey};
        // Each channel in turn is set 15 % above and then 15 % below the grey. Three greys × three
        // channels × two directions give 18 targets.
        light[c] *= 1.0 + way * kNearGreyShare;
        add(light);
      }
  for (const Vector3& mid : {Vector3{100, 25, 25}, Vector3{25, 100, 25}, Vector3{25, 25, 100}})
    add(mid);
  if (patches.size() > static_cast<std::size_t>(kRefinementPatchLimit))
    patches.resize(static_cast<std::size_t>(kRefinementPatchLimit));
  return patches;
}

}  // namespace tintra
