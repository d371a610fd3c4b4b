#include "sim/panel/gamma_correction.h"

#include <algorithm>
#include <cmath>

namespace tintra::sim {
namespace {

constexpr double kMinGamma = 1.0;
constexpr double kMaxGamma = 4.0;
constexpr double kLastCode = kGammaTableSize - 1;

}  // namespace

GammaCorrection::GammaCorrection(double gamma) : gamma_(std::clamp(gamma, kMinGamma, kMaxGamma)) {}

GammaCorrection::GammaCorrection(const GammaTable& table, double fallbackGamma)
    : GammaCorrection(fallbackGamma) {
  const double black = table.front();
  const double span = static_cast<double>(table.back()) - black;
  if (span <= 0.0) return;
  fromTable_ = true;
  double highest = 0.0;
  for (int code = 0; code < kGammaTableSize; ++code) {
    // A dip in a measured table would make the inverse ambiguous: the model keeps the highest
    // light reached so far, as the panel cannot get darker with more drive.
    highest = std::max(highest, (table[code] - black) / span);
    response_[code] = std::min(highest, 1.0);
  }
  response_.back() = 1.0;
}

double GammaCorrection::driveFor(double light) const {
  if (light <= 0.0) return 0.0;
  if (light >= 1.0) return 1.0;
  if (!fromTable_) return std::pow(light, 1.0 / gamma_);
  // First code whose response reaches `light`, interpolated linearly from the code before it.
  const auto above = std::lower_bound(response_.begin(), response_.end(), light);
  const auto code = static_cast<int>(above - response_.begin());
  if (code == 0) return 0.0;
  const double low = response_[code - 1];
  const double fraction = (light - low) / (*above - low);
  return (code - 1 + fraction) / kLastCode;
}

}  // namespace tintra::sim
