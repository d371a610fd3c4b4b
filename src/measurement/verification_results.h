// What a verification makes of its readings: ΔE2000 per patch against the colour-space targets,
// grey balance, gamma and Δuv of the greyscale, and the summary with its pass rule.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "color/cielab.h"
#include "color/color_space.h"
#include "color/verification_patches.h"
#include "meters/color_reading.h"

namespace tintra {

// The pass rule; the operator may set each limit.
struct VerificationLimits {
  double meanDeltaE = 1.0;       // mean ΔE00 over all patches, at most
  double maxDeltaE = 3.0;        // largest ΔE00, at most
  double meanGreyBalance = 0.5;  // mean ΔC′00 over the greyscale, at most
};

struct PatchResult {
  VerificationPatch patch;
  std::array<int, 3> drawn{};  // the codes drawn: the patch's own, or what the LUT made of them
  Tristimulus target;          // cd/m²
  Tristimulus measured;        // cd/m²
  ColorReading reading;
  double deltaE = 0.0;                // ΔE00
  std::optional<double> greyBalance;  // ΔC′00, greyscale only
  std::optional<double> deltaUv;      // from the standard's white, greyscale 10 … 100 %
  std::optional<double> gamma;        // greyscale 10 … 90 %, once the 100 % grey is measured
};

struct VerificationSummary {
  double meanDeltaE = 0.0;
  double p95DeltaE = 0.0;  // 95th percentile, interpolated between the ranked values
  double maxDeltaE = 0.0;
  double meanGreyBalance = 0.0;
  std::size_t worst = 0;  // index of the patch with the largest ΔE00
  bool pass = false;
};

// The targets of one standard at the operator's target luminance, and the reference white the
// differences are taken against (the standard's white at that luminance).
class VerificationReference {
 public:
  VerificationReference(ColorStandard standard, int targetLuminance);

  Tristimulus target(const VerificationPatch& patch) const;
  const Tristimulus& white() const { return white_; }
  ColorStandard standard() const { return standard_; }

  PatchResult evaluate(const VerificationPatch& patch, const std::array<int, 3>& drawn,
                       const ColorReading& reading) const;

 private:
  ColorStandard standard_;
  int targetLuminance_;
  Tristimulus white_;
};

// The gamma of each greyscale step from 10 % to 90 %, from its luminance relative to the measured
// 100 % grey: γ = ln(Y / Y100) / ln(code / 255). Nothing without a measured 100 % grey.
void FillGammaPoints(std::vector<PatchResult>& results);

// Mean, 95th percentile and maximum of ΔE00, mean grey balance, and the pass rule. `results`
// must not be empty.
VerificationSummary Summarize(std::span<const PatchResult> results,
                              const VerificationLimits& limits);

// One result as the Measure page's list shows it: "ΔE00 0.42 x:0.3127 y:0.3290 Lv:120.10", with
// ΔC′00, Δuv and γ for the greyscale when there are.
std::string PatchResultText(const PatchResult& result);
// "mean 0.41 p95 0.90 max 1.20 ΔC'00 0.21: PASS".
std::string SummaryText(const VerificationSummary& summary);

}  // namespace tintra
