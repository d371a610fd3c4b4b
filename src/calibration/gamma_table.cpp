#include "calibration/gamma_table.h"

#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

constexpr double kDarkest = 0.00001;  // cd/m²: below it a luminance enters the fit as ln = −5
constexpr double kDarkLog = -5.0;
constexpr double kEntriesPerCandela = 100.0;
constexpr double kLargestEntry = 65535.0;
constexpr int kCodes = kGammaTableSize;

}  // namespace

GammaTableResult ComputeGammaTable(std::span<const double> points, int n) {
  GammaTableResult result;
  if (n <= 0 || n > kCodes || kCodes % n != 0 || points.size() < static_cast<std::size_t>(n) + 1)
    return result;
  const int s = kCodes / n;
  auto point = [&](int i) { return points[static_cast<std::size_t>(i)]; };

  // Weighted regression of y = ln Y on x = ln code, weights w = e^y.
  double sumW = 0.0, sumWx = 0.0, sumWy = 0.0;
  std::vector<double> xs, ys, ws;
  for (int i = 1; i <= n; ++i) {
    const int code = i * s - 1;
    const double x = code > 0 ? std::log(code) : 0.0;
    const double y = point(i) >= kDarkest ? std::log(point(i)) : kDarkLog;
    const double w = std::exp(y);
    xs.push_back(x);
    ys.push_back(y);
    ws.push_back(w);
    sumW += w;
    sumWx += w * x;
    sumWy += w * y;
  }
  const double meanX = sumWx / sumW, meanY = sumWy / sumW;
  double covariance = 0.0, variance = 0.0;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    covariance += ws[k] * (xs[k] - meanX) * (ys[k] - meanY);
    variance += ws[k] * (xs[k] - meanX) * (xs[k] - meanX);
  }
  result.gamma = variance > 0.0 ? covariance / variance : 0.0;

  // The monitor takes the curve's shape from the table, so a white beyond the largest entry is
  // scaled down with the whole ramp rather than cut off, which would flatten the top greys.
  const double brightest = *std::max_element(points.begin() + 1, points.begin() + n + 1);
  const double fullScale = kEntriesPerCandela * brightest;
  if (fullScale > kLargestEntry) result.scale = kLargestEntry / fullScale;
  const double perCandela = kEntriesPerCandela * result.scale;

  // Linear interpolation between the measured codes, from 0 at code 0.
  for (int i = 1; i <= n; ++i) {
    const double low = i == 1 ? 0.0 : point(i - 1);
    for (int u = 1; u <= s; ++u) {
      const double entry = std::trunc(perCandela * (u * point(i) + (s - u) * low) / s + 0.5);
      result.table[static_cast<std::size_t>((i - 1) * s + u - 1)] =
          static_cast<std::uint16_t>(std::clamp(entry, 0.0, kLargestEntry));
    }
  }
  result.table[0] = 0;

  // Each entry above the one before it; the top of the range cannot rise further.
  for (int j = 0; j + 1 < kCodes; ++j) {
    auto& next = result.table[static_cast<std::size_t>(j + 1)];
    const auto here = result.table[static_cast<std::size_t>(j)];
    if (next > here || here == kLargestEntry) continue;
    next = static_cast<std::uint16_t>(here + 1);
    result.repaired.push_back(j);
  }
  return result;
}

}  // namespace tintra
