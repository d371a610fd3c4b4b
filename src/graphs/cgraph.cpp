#include "graphs/cgraph.h"

#include <algorithm>

#include "color/chromaticity.h"

namespace tintra {
namespace {

constexpr int kFullScalePoint = 15;  // the gamma point measured at video level 255
constexpr double kGammaLevelMax = 255.0;
constexpr double kGammaLvMax = 130.0;  // cd/m² at the top of the absolute gamma view

bool validSet(int set) {
  return set >= 0 && set < kGraphSetCount;
}

std::size_t index(int set) {
  return static_cast<std::size_t>(set);
}

}  // namespace

void CGraph::FeedGammaPoints(int set, std::span<const double> levels,
                             std::span<const double> luminances) {
  if (!validSet(set)) return;
  const std::size_t count =
      std::min({levels.size(), luminances.size(), std::size_t{kMaxGammaPoints}});
  pending_ = Feed{FeedKind::Gamma,
                  set,
                  {levels.begin(), levels.begin() + count},
                  {luminances.begin(), luminances.begin() + count}};
  gammaPointCount_[index(set)] = static_cast<std::int32_t>(count);
  mode_ = GraphMode::GammaLv;
  Paint();
}

void CGraph::FeedChartPoints(int set, std::span<const double> xs, std::span<const double> ys,
                             std::uint32_t kind) {
  if (!validSet(set)) return;
  const std::size_t count = std::min({xs.size(), ys.size(), std::size_t{kMaxChartPoints}});
  pending_ = Feed{
      FeedKind::Chart, set, {xs.begin(), xs.begin() + count}, {ys.begin(), ys.begin() + count}};
  chartPointInfo_[index(set)] =
      static_cast<std::uint32_t>(count) |
      (kind & (kColorPatchPoints | kColorTemperaturePoints | kVerificationPoints));
  mode_ = GraphMode::CieXy;
  Paint();
}

void CGraph::FeedVerificationPoints(int set, std::span<const double> targetXs,
                                    std::span<const double> targetYs, std::span<const double> xs,
                                    std::span<const double> ys) {
  if (!validSet(set)) return;
  const std::size_t count =
      std::min({targetXs.size(), targetYs.size(), std::size_t{kMaxChartPoints}});
  chartTargetXs_[index(set)].assign(targetXs.begin(), targetXs.begin() + count);
  chartTargetYs_[index(set)].assign(targetYs.begin(), targetYs.begin() + count);
  FeedChartPoints(set, xs, ys, kVerificationPoints);
}

std::span<const double> CGraph::chartTargetXs(int set) const {
  return validSet(set) ? std::span<const double>(chartTargetXs_[index(set)])
                       : std::span<const double>();
}

std::span<const double> CGraph::chartTargetYs(int set) const {
  return validSet(set) ? std::span<const double>(chartTargetYs_[index(set)])
                       : std::span<const double>();
}

void CGraph::setSelectedSet(int set) {
  selectedSet_ = validSet(set) ? set : 0;
}

void CGraph::setClientSize(int width, int height) {
  clientWidth_ = std::max(width, 1);
  clientHeight_ = std::max(height, 1);
}

void CGraph::Paint() {
  switch (mode_) {
    case GraphMode::GammaLv:
    case GraphMode::GammaNormalized:
      takeFeed(FeedKind::Gamma);
      setGammaRange();
      FitGamma();
      break;
    case GraphMode::CieXy:
      takeFeed(FeedKind::Chart);
      break;
    case GraphMode::CieUv:
      // The u'v' chart shows what the xy chart took in; it never reads a feed itself.
      deriveUvPoints();
      break;
    case GraphMode::UniformityMap:
      break;
  }
  notify(Change::Text);
}

// A feed lands in the set it was made for, and only a view of its kind takes it in: a chart feed
// must never be stored as gamma points, nor the other way round.
void CGraph::takeFeed(FeedKind kind) {
  if (!pending_ || pending_->kind != kind) return;
  const std::size_t first = kind == FeedKind::Gamma ? kGammaSlots : kXySlots;
  auto& firstSlots = firstStore_[index(pending_->set)];
  auto& secondSlots = secondStore_[index(pending_->set)];
  std::copy(pending_->first.begin(), pending_->first.end(), firstSlots.begin() + first);
  std::copy(pending_->second.begin(), pending_->second.end(), secondSlots.begin() + first);
  pending_.reset();
}

// x runs over the video levels; y up to 130 cd/m², or in the normalised view up to the luminance
// of the set's level-255 point. An empty range becomes 0…1.
void CGraph::setGammaRange() {
  range_ = {0.0, kGammaLevelMax, 0.0, kGammaLvMax};
  if (mode_ == GraphMode::GammaNormalized)
    range_.yMax = secondStore_[index(selectedSet_)][kGammaSlots + kFullScalePoint];
  if (!(range_.xMin < range_.xMax)) range_.xMin = 0.0, range_.xMax = 1.0;
  if (!(range_.yMin < range_.yMax)) range_.yMin = 0.0, range_.yMax = 1.0;
}

void CGraph::deriveUvPoints() {
  auto& first = firstStore_[index(selectedSet_)];
  auto& second = secondStore_[index(selectedSet_)];
  for (int i = 0; i < chartPointCount(selectedSet_); ++i) {
    const auto xy = static_cast<std::size_t>(kXySlots + i);
    const auto uv = static_cast<std::size_t>(kUvSlots + i);
    const UcsCoordinates ucs = ChromaticityToUcs(first[xy], second[xy]);
    first[uv] = ucs.u;
    second[uv] = ucs.vPrime;
  }
}

void CGraph::ClearData() {
  gammaPointCount_.fill(0);
  chartPointInfo_.fill(0);
  for (auto& targets : chartTargetXs_) targets.clear();
  for (auto& targets : chartTargetYs_) targets.clear();
  for (auto& set : firstStore_) set.fill(0.0);
  for (auto& set : secondStore_) set.fill(0.0);
  pending_.reset();
  uniformityMap_.reset();
}

void CGraph::FeedUniformityMap(const UniformityMap& map) {
  uniformityMap_ = map;
  mode_ = GraphMode::UniformityMap;
  Paint();
}

bool CGraph::FitGamma() {
  const auto count = static_cast<std::size_t>(gammaPointCount_[index(selectedSet_)]);
  const auto& levels = firstStore_[index(selectedSet_)];
  const auto& luminances = secondStore_[index(selectedSet_)];
  fit_ = tintra::FitGamma(std::span(levels).first(count), std::span(luminances).first(count));
  if (fit_) fitAmplitude22_ = fit_->scaleAt22;
  return fit_.has_value();
}

int CGraph::gammaPointCount(int set) const {
  return validSet(set) ? gammaPointCount_[index(set)] : 0;
}

std::uint32_t CGraph::chartPointInfo(int set) const {
  return validSet(set) ? chartPointInfo_[index(set)] : 0;
}

double CGraph::firstStore(int set, int slot) const {
  if (!validSet(set) || slot < 0 || slot >= kGraphSlotCount) return 0.0;
  return firstStore_[index(set)][static_cast<std::size_t>(slot)];
}

double CGraph::secondStore(int set, int slot) const {
  if (!validSet(set) || slot < 0 || slot >= kGraphSlotCount) return 0.0;
  return secondStore_[index(set)][static_cast<std::size_t>(slot)];
}

}  // namespace tintra
