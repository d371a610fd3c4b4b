// Fitting a power law, luminance = scale · level^gamma, to a measured grey ramp.
#include "color/gamma_fit.h"

#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

constexpr std::size_t kIgnoredLeadingPoints = 5;
constexpr double kSmallestLoggedValue = 1e-5;
constexpr double kFlooredLog = -5.0;
constexpr double kReferenceGamma = 2.2;

double flooredLog(double value) {
  return value >= kSmallestLoggedValue ? std::log(value) : kFlooredLog;
}

}  // namespace

// Weighted least squares of ln b = ln scale + gamma·ln a with weights w = e^(ln b), so that the
// bright, precisely measured points dominate: gamma = Σw(X − x̄)(Y − ȳ) / Σw(X − x̄)²,
// scale = e^(ȳ − gamma·x̄), scaleAt22 = e^(ȳ − 2.2·x̄).
std::optional<GammaFit> FitGamma(std::span<const double> levels,
                                 std::span<const double> luminances) {
  const std::size_t count = std::min(levels.size(), luminances.size());
  if (count < kIgnoredLeadingPoints + 2) return std::nullopt;

  // Two passes over the points rather than stored copies, so any number of points is used.
  double weightSum = 0.0;
  double weightedX = 0.0;
  double weightedY = 0.0;
  for (std::size_t k = kIgnoredLeadingPoints; k < count; ++k) {
    const double y = flooredLog(luminances[k]);
    const double w = std::exp(y);
    weightSum += w;
    weightedX += w * flooredLog(levels[k]);
    weightedY += w * y;
  }
  const double meanX = weightedX / weightSum;
  const double meanY = weightedY / weightSum;

  double covariance = 0.0;
  double variance = 0.0;
  for (std::size_t k = kIgnoredLeadingPoints; k < count; ++k) {
    const double y = flooredLog(luminances[k]);
    const double w = std::exp(y);
    const double dx = flooredLog(levels[k]) - meanX;
    covariance += w * dx * (y - meanY);
    variance += w * dx * dx;
  }
  // All levels equal (or all below the floor): the slope is undefined.
  if (!(variance > 0.0)) return std::nullopt;

  const double gamma = covariance / variance;
  return GammaFit{.gamma = gamma,
                  .scale = std::exp(meanY - gamma * meanX),
                  .scaleAt22 = std::exp(meanY - kReferenceGamma * meanX)};
}

}  // namespace tintra
