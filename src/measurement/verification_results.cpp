// What a verification makes of its readings: ΔE2000 per patch against the colour-space targets,
// grey balance, gamma and Δuv of the greyscale, and the summary with its pass rule.
#include "measurement/verification_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "color/chromaticity.h"
#include "color/ciede2000.h"
#include "color/level_target.h"

namespace tintra {
namespace {

constexpr int kFullCode = 255;

Tristimulus targetOf(ColorStandard standard, int red, int green, int blue, int luminance) {
  const LevelTargetResult t = LevelTarget(standard, red, green, blue, luminance);
  return TristimulusFromXyY(t.x, t.y, t.Y);
}

Chromaticity chromaticityOf(const Tristimulus& t) {
  const double sum = t.X + t.Y + t.Z;
  return sum > 0.0 ? Chromaticity{t.X / sum, t.Y / sum} : Chromaticity{};
}

bool isGrey(const PatchResult& result) {
  return result.patch.group == PatchGroup::Greyscale;
}

}  // namespace

VerificationReference::VerificationReference(ColorStandard standard, int targetLuminance)
    : standard_(standard),
      targetLuminance_(targetLuminance),
      white_(targetOf(standard, kFullCode, kFullCode, kFullCode, targetLuminance)) {}

Tristimulus VerificationReference::target(const VerificationPatch& patch) const {
  return targetOf(standard_, patch.red, patch.green, patch.blue, targetLuminance_);
}

PatchResult VerificationReference::evaluate(const VerificationPatch& patch,
                                            const std::array<int, 3>& drawn,
                                            const ColorReading& reading) const {
  PatchResult result;
  result.patch = patch;
  result.drawn = drawn;
  result.reading = reading;
  result.target = target(patch);
  result.measured = TristimulusFromXyY(reading.x, reading.y, reading.lv);
  const Ciede2000Difference difference =
      Ciede2000(LabFromXyz(result.target, white_), LabFromXyz(result.measured, white_));
  result.deltaE = difference.deltaE;
  if (isGrey(result)) {
    result.greyBalance = difference.deltaC;
    // Black has no chromaticity worth comparing.
    if (patch.percent > 0)
      result.deltaUv = UvDistance({reading.x, reading.y}, chromaticityOf(white_));
  }
  return result;
}

void FillGammaPoints(std::vector<PatchResult>& results) {
  const auto white = std::find_if(results.begin(), results.end(), [](const PatchResult& r) {
    return isGrey(r) && r.patch.percent == 100;
  });
  if (white == results.end() || !(white->measured.Y > 0.0)) return;
  for (PatchResult& result : results) {
    if (!isGrey(result) || result.patch.percent == 0 || result.patch.percent == 100) continue;
    if (!(result.measured.Y > 0.0)) continue;
    result.gamma = std::log(result.measured.Y / white->measured.Y) /
                   std::log(static_cast<double>(result.patch.red) / kFullCode);
  }
}

VerificationSummary Summarize(std::span<const PatchResult> results,
                              const VerificationLimits& limits) {
  VerificationSummary summary;
  std::vector<double> ranked;
  double greySum = 0.0;
  int greys = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    ranked.push_back(results[i].deltaE);
    if (results[i].deltaE > results[summary.worst].deltaE) summary.worst = i;
    if (results[i].greyBalance) {
      greySum += *results[i].greyBalance;
      ++greys;
    }
  }
  std::sort(ranked.begin(), ranked.end());
  double sum = 0.0;
  for (double value : ranked) sum += value;
  summary.meanDeltaE = sum / static_cast<double>(ranked.size());
  summary.maxDeltaE = ranked.back();
  // Linear between the ranked values: rank 0.95·(n − 1), counted from 0.
  const double rank = 0.95 * static_cast<double>(ranked.size() - 1);
  const auto below = static_cast<std::size_t>(rank);
  const std::size_t above = std::min(below + 1, ranked.size() - 1);
  summary.p95DeltaE =
      ranked[below] + (rank - static_cast<double>(below)) * (ranked[above] - ranked[below]);
  summary.meanGreyBalance = greys > 0 ? greySum / greys : 0.0;
  summary.pass = summary.meanDeltaE <= limits.meanDeltaE && summary.maxDeltaE <= limits.maxDeltaE &&
                 summary.meanGreyBalance <= limits.meanGreyBalance;
  return summary;
}

std::string PatchResultText(const PatchResult& result) {
  char text[160];
  std::snprintf(text, sizeof text, "ΔE00 %.2f x:%6.4f y:%6.4f Lv:%6.2f", result.deltaE,
                result.reading.x, result.reading.y, result.reading.lv);
  std::string line = text;
  if (result.greyBalance) {
    std::snprintf(text, sizeof text, " ΔC'00 %.2f", *result.greyBalance);
    line += text;
  }
  if (result.deltaUv) {
    std::snprintf(text, sizeof text, " Δuv %.4f", *result.deltaUv);
    line += text;
  }
  if (result.gamma) {
    std::snprintf(text, sizeof text, " γ %.2f", *result.gamma);
    line += text;
  }
  return line;
}

std::string SummaryText(const VerificationSummary& summary) {
  char text[160];
  std::snprintf(text, sizeof text, "mean %.2f p95 %.2f max %.2f ΔC'00 %.2f: %s", summary.meanDeltaE,
                summary.p95DeltaE, summary.maxDeltaE, summary.meanGreyBalance,
                summary.pass ? "PASS" : "FAIL");
  return text;
}

}  // namespace tintra
