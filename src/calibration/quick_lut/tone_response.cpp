#include "calibration/quick_lut/tone_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tintra {
namespace {

constexpr double kFullCode = 255.0;
constexpr double kDarkest = 1e-7;  // light of a ramp step that measured nothing, for its log
constexpr int kInverseSteps = 60;  // bisection halvings: far below a thousandth of a code
// Exponents the curve below the first ramp step may take: from straight to steeper than any
// display's gamma.
constexpr std::array<double, 2> kToeExponentRange = {1.0, 3.0};

// Pool adjacent violators: the non-decreasing sequence nearest to `values` in least squares,
// each value weighted by `weights`.
std::vector<double> isotonic(const std::vector<double>& values,
                             const std::vector<double>& weights) {
  struct Block {
    double mean, weight;
    std::size_t count;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < values.size(); ++i) {
    blocks.push_back({values[i], weights[i], 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].mean > blocks.back().mean) {
      const Block last = blocks.back();
      blocks.pop_back();
      Block& merged = blocks.back();
      const double weight = merged.weight + last.weight;
      merged.mean = (merged.mean * merged.weight + last.mean * last.weight) / weight;
      merged.weight = weight;
      merged.count += last.count;
    }
  }
  std::vector<double> out;
  for (const Block& block : blocks) out.insert(out.end(), block.count, block.mean);
  return out;
}

// Fritsch–Carlson tangents: a cubic Hermite curve through non-decreasing knots with these
// tangents never falls between them.
std::vector<double> monotoneTangents(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = x.size();
  std::vector<double> secant(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) secant[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  std::vector<double> m(n);
  m[0] = secant[0];
  m[n - 1] = secant[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    m[i] = secant[i - 1] * secant[i] <= 0.0 ? 0.0 : (secant[i - 1] + secant[i]) / 2.0;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (secant[i] == 0.0) {
      m[i] = m[i + 1] = 0.0;
      continue;
    }
    const double a = m[i] / secant[i], b = m[i + 1] / secant[i];
    const double norm = a * a + b * b;
    if (norm > 9.0) {
      const double t = 3.0 / std::sqrt(norm);
      m[i] = t * a * secant[i];
      m[i + 1] = t * b * secant[i];
    }
  }
  return m;
}

}  // namespace

std::optional<ToneResponse> ToneResponse::Fit(std::span<const RampPoint> points) {
  std::map<double, std::pair<double, int>> byCode;  // code → (sum of light, count)
  for (const RampPoint& p : points) {
    if (!(p.code > 0.0 && p.code < kFullCode) || !std::isfinite(p.light)) continue;
    auto& [sum, count] = byCode[p.code];
    sum += p.light;
    ++count;
  }
  if (byCode.size() < 2) return std::nullopt;

  ToneResponse curve;
  std::vector<double> weights;
  for (const auto& [code, entry] : byCode) {
    curve.logCodes_.push_back(std::log(code));
    curve.logLights_.push_back(std::log(std::clamp(entry.first / entry.second, kDarkest, 1.0)));
    weights.push_back(entry.second);
  }
  curve.logCodes_.push_back(std::log(kFullCode));
  curve.logLights_.push_back(0.0);
  weights.push_back(1e6);  // full drive is full light by definition
  curve.logLights_ = isotonic(curve.logLights_, weights);
  curve.tangents_ = monotoneTangents(curve.logCodes_, curve.logLights_);
  curve.toeExponent_ = std::clamp(curve.tangents_[0], kToeExponentRange[0], kToeExponentRange[1]);
  return curve;
}

// Below the first ramp step: a power through it with the curve's slope there in log–log (near
// black a panel's curve may be a power or, with a toe, nearly straight). Above: the monotone
// cubic through the steps in log–log, where a power law is a straight line.
double ToneResponse::light(double code) const {
  const double c = std::clamp(code, 0.0, kFullCode);
  if (c <= 0.0) return 0.0;
  const double x = std::log(c);
  if (x <= logCodes_[0]) return std::exp(logLights_[0] + toeExponent_ * (x - logCodes_[0]));
  const auto upper = std::upper_bound(logCodes_.begin(), logCodes_.end(), x);
  const std::size_t i =
      std::min(static_cast<std::size_t>(upper - logCodes_.begin()) - 1, logCodes_.size() - 2);
  const double h = logCodes_[i + 1] - logCodes_[i];
  const double t = (x - logCodes_[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  const double y = (2 * t3 - 3 * t2 + 1) * logLights_[i] + (t3 - 2 * t2 + t) * h * tangents_[i] +
                   (-2 * t3 + 3 * t2) * logLights_[i + 1] + (t3 - t2) * h * tangents_[i + 1];
  return std::min(std::exp(y), 1.0);
}

// The curve is non-decreasing, so bisection finds the lowest code that reaches the light.
double ToneResponse::code(double light) const {
  const double target = std::clamp(light, 0.0, 1.0);
  double low = 0.0, high = kFullCode;
  for (int i = 0; i < kInverseSteps; ++i) {
    const double mid = (low + high) / 2.0;
    (this->light(mid) < target ? low : high) = mid;
  }
  return high;
}

}  // namespace tintra
