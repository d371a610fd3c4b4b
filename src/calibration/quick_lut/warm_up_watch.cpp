#include "calibration/quick_lut/warm_up_watch.h"

#include <cmath>
#include <vector>

namespace tintra {
namespace {

constexpr double kLuminanceDrift = 0.0025;     // relative, over the window
constexpr double kChromaticityDrift = 0.0005;  // CIE 1931 x or y, over the window
constexpr int kFewestSamples = 8;

// Least-squares slope of values against times (per ms).
double slope(const std::vector<double>& t, const std::vector<double>& v) {
  double tm = 0.0, vm = 0.0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    tm += t[i];
    vm += v[i];
  }
  tm /= static_cast<double>(t.size());
  vm /= static_cast<double>(t.size());
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    num += (t[i] - tm) * (v[i] - vm);
    den += (t[i] - tm) * (t[i] - tm);
  }
  return den > 0.0 ? num / den : 0.0;
}

double chromaticity(const PanelXyz& xyz, int axis) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  return sum > 0.0 ? xyz[static_cast<std::size_t>(axis)] / sum : 0.0;
}

}  // namespace

bool PanelIsStable(std::span<const WarmUpSample> samples) {
  if (samples.empty()) return false;
  const Millis newest = samples.back().at;
  if (newest - samples.front().at < kWarmUpWindow) return false;
  std::vector<double> t, white, grey, x, y;
  for (const WarmUpSample& s : samples) {
    if (newest - s.at > kWarmUpWindow) continue;
    if (!(s.white[1] > 0.0) || !(s.grey[1] > 0.0)) return false;
    t.push_back(static_cast<double>(s.at));
    white.push_back(std::log(s.white[1]));
    grey.push_back(std::log(s.grey[1]));
    x.push_back(chromaticity(s.white, 0));
    y.push_back(chromaticity(s.white, 1));
  }
  if (static_cast<int>(t.size()) < kFewestSamples) return false;
  const double span = static_cast<double>(kWarmUpWindow);
  return std::abs(slope(t, white)) * span < kLuminanceDrift &&
         std::abs(slope(t, grey)) * span < kLuminanceDrift &&
         std::abs(slope(t, x)) * span < kChromaticityDrift &&
         std::abs(slope(t, y)) * span < kChromaticityDrift;
}

}  // namespace tintra
