// ΔE2000 of a patch against its target, the greyscale's gamma and the summary's pass rule.
#include "measurement/verification_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "color/level_target.h"

namespace tintra {
namespace {

// A reading that shows exactly `xyz`.
ColorReading readingOf(const Tristimulus& xyz) {
  ColorReading reading;
  const double sum = xyz.X + xyz.Y + xyz.Z;
  if (sum > 0) reading.SetFromChromaticity(xyz.X / sum, xyz.Y / sum, xyz.Y);
  return reading;
}

TEST(VerificationReference, ComparesAgainstTheTargetAtTheTargetLuminance) {
  const VerificationReference reference(ColorStandard::Bt709, 120);
  const auto patches = VerificationPatches(ColorStandard::Bt709);
  const VerificationPatch& grey50 = patches[5];
  const Tristimulus target = reference.target(grey50);
  EXPECT_NEAR(target.Y, 120 * std::pow(128 / 255.0, 2.2), 1e-9);
  EXPECT_NEAR(reference.white().Y, 120.0, 1e-9);

  const PatchResult exact = reference.evaluate(grey50, {128, 128, 128}, readingOf(target));
  EXPECT_NEAR(exact.deltaE, 0.0, 1e-6);
  EXPECT_NEAR(*exact.greyBalance, 0.0, 1e-6);
  EXPECT_NEAR(*exact.deltaUv, 0.0, 1e-6);
  // Brighter by a tenth: lightness only, so no grey-balance error.
  const PatchResult bright = reference.evaluate(
      grey50, {128, 128, 128}, readingOf({target.X * 1.1, target.Y * 1.1, target.Z * 1.1}));
  EXPECT_GT(bright.deltaE, 1.5);
  EXPECT_NEAR(*bright.greyBalance, 0.0, 1e-6);
  // A colour patch has neither grey balance nor Δuv.
  const PatchResult red =
      reference.evaluate(patches[11], {255, 0, 0}, readingOf(reference.target(patches[11])));
  EXPECT_FALSE(red.greyBalance);
  EXPECT_FALSE(red.deltaUv);
}

TEST(FillGammaPoints, GivesTheExponentOfEachGreyAgainstTheMeasuredWhite) {
  const VerificationReference reference(ColorStandard::Bt709, 100);
  std::vector<PatchResult> results;
  for (const VerificationPatch& patch : VerificationPatches(ColorStandard::Bt709)) {
    if (patch.group != PatchGroup::Greyscale) continue;
    // A panel of pure gamma 2.4 whose white is 90 cd/m² rather than 100.
    const double Y = 90 * std::pow(patch.red / 255.0, 2.4);
    const Tristimulus white = reference.white();
    results.push_back(
        reference.evaluate(patch, {patch.red, patch.red, patch.red},
                           readingOf({white.X * Y / 100, white.Y * Y / 100, white.Z * Y / 100})));
  }
  FillGammaPoints(results);
  EXPECT_FALSE(results.front().gamma);
  EXPECT_FALSE(results.back().gamma);
  for (std::size_t i = 1; i + 1 < results.size(); ++i) EXPECT_NEAR(*results[i].gamma, 2.4, 1e-9);
}

TEST(Summarize, MeanPercentileMaximumAndThePassRule) {
  std::vector<PatchResult> results(21);
  for (std::size_t i = 0; i < results.size(); ++i) results[i].deltaE = 0.1 * i;  // 0 … 2.0
  results[3].greyBalance = 0.2;
  results[4].greyBalance = 0.6;
  struct Case {
    const char* name;
    VerificationLimits limits;
    bool pass;
  };
  const Case cases[] = {
      {"within every limit", {1.0, 2.0, 0.4}, true},
      {"mean too high", {0.99, 3.0, 0.5}, false},
      {"one patch too far", {1.0, 1.99, 0.5}, false},
      {"grey balance off", {1.0, 3.0, 0.39}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VerificationSummary s = Summarize(results, c.limits);
    EXPECT_NEAR(s.meanDeltaE, 1.0, 1e-12);
    EXPECT_NEAR(s.p95DeltaE, 1.9, 1e-12);  // rank 19 of 0 … 20
    EXPECT_NEAR(s.maxDeltaE, 2.0, 1e-12);
    EXPECT_NEAR(s.meanGreyBalance, 0.4, 1e-12);
    EXPECT_EQ(s.worst, 20u);
    EXPECT_EQ(s.pass, c.pass);
  }
}

}  // namespace
}  // namespace tintra
