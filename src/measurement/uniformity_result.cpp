#include "measurement/uniformity_result.h"

#include <algorithm>
#include <cmath>

#include "color/ciede2000.h"
#include "color/cielab.h"

namespace tintra {
namespace {

constexpr int kCentre = 0;

const ColorReading* find(const std::vector<UniformityReading>& readings, int position, int level) {
  for (const auto& r : readings)
    if (r.position == position && r.levelPercent == level) return &r.reading;
  return nullptr;
}

Tristimulus tristimulusOf(const ColorReading& reading) {
  return TristimulusFromXyY(reading.x, reading.y, reading.lv);
}

}  // namespace

bool UniformityResult::pass() const {
  const bool anyBesideCentre = std::any_of(positions.begin(), positions.end(),
                                           [](const auto& p) { return p.position != kCentre; });
  return anyBesideCentre && failures() == 0;
}

int UniformityResult::failures() const {
  return static_cast<int>(
      std::count_if(positions.begin(), positions.end(), [](const auto& p) { return !p.pass; }));
}

std::optional<PositionResult> UniformityResult::at(int position, int levelPercent) const {
  for (const auto& p : positions)
    if (p.position == position && p.levelPercent == levelPercent) return p;
  return std::nullopt;
}

// Δu′v′ = √((u′ − u′c)² + (v′ − v′c)²); the luminance deviation 100·(Y − Yc)/Yc; ΔE00 of the two
// in CIELAB against the centre's white at the brightest level measured, as a proofing display's
// colours are seen against its white.
UniformityResult EvaluateUniformity(const std::vector<UniformityReading>& readings,
                                    const std::vector<int>& levels,
                                    const UniformityTolerances& tolerances) {
  UniformityResult result{levels, tolerances, {}, 0};
  if (levels.empty()) return result;
  const int brightest = *std::max_element(levels.begin(), levels.end());
  const ColorReading* white = find(readings, kCentre, brightest);
  for (int position = 0; position < kUniformityPositions; ++position) {
    const bool whole = std::all_of(levels.begin(), levels.end(), [&](int level) {
      return find(readings, position, level) != nullptr;
    });
    result.measuredPositions += whole ? 1 : 0;
  }
  for (const int level : levels) {
    const ColorReading* centre = find(readings, kCentre, level);
    if (!centre) continue;
    for (const auto& r : readings) {
      if (r.levelPercent != level) continue;
      PositionResult p;
      p.position = r.position;
      p.levelPercent = level;
      p.luminance = r.reading.lv;
      p.luminanceDeviation =
          centre->lv > 0.0 ? 100.0 * (r.reading.lv - centre->lv) / centre->lv : 0.0;
      p.deltaUv = std::hypot(r.reading.uPrime - centre->uPrime, r.reading.vPrime - centre->vPrime);
      if (white && white->lv > 0.0) {
        const Tristimulus reference = tristimulusOf(*white);
        p.deltaE2000 = Ciede2000(LabFromXyz(tristimulusOf(r.reading), reference),
                                 LabFromXyz(tristimulusOf(*centre), reference))
                           .deltaE;
      }
      p.pass = std::abs(p.luminanceDeviation) <= tolerances.maxLuminanceDeviation &&
               p.deltaE2000 <= tolerances.maxDeltaE2000;
      p.recommended = p.pass && p.deltaE2000 <= tolerances.recommendedDeltaE2000;
      result.positions.push_back(p);
    }
  }
  return result;
}

UniformityMap UniformityMapOf(const UniformityResult& result, int levelPercent) {
  UniformityMap map;
  map.levelPercent = levelPercent;
  map.maxDeltaE2000 = result.tolerances.maxDeltaE2000;
  map.maxLuminanceDeviation = result.tolerances.maxLuminanceDeviation;
  for (const PositionResult& p : result.positions) {
    if (p.levelPercent != levelPercent || p.position < 0 || p.position >= kUniformityPositions)
      continue;
    map.cells[static_cast<std::size_t>(p.position)] = {
        true, p.luminance, p.luminanceDeviation, p.deltaUv, p.deltaE2000, p.pass};
  }
  return map;
}

}  // namespace tintra
