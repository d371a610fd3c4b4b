#include "calibration/quick_lut/table_refinement.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace tintra {
namespace {

constexpr double kFull = 255.0;
constexpr int kGreyLevels = 20;
constexpr double kToneExponent = 2.2;    // of the panel fitted for the slope alone
constexpr double kSlopeFloor = 0.04;     // of full scale: below it the tone's slope is held
constexpr double kLargestStep = 8.0;     // codes a patch's drawn code may move in one pass
constexpr double kNeutralWidth = 0.035;  // input chroma (max − min) over which greys' change fades
constexpr double kMostlyNeutral = 0.5;   // a patch this neutral tells only of the axis
constexpr double kSpreadWidth = 0.12;    // σ, in input units, of the other patches' spread
constexpr double kSpreadPrior = 0.15;    // weight of "no change" against the patches' spread
constexpr double kAxisSmoothing = 0.05;  // weight of the second differences along the axis
constexpr double kAxisPrior = 1e-3;      // weight of "no change" on axis nodes no grey reaches

using Vector = Eigen::Vector3d;

Rgb inputOf(const std::array<int, 3>& code) {
  return {code[0] / kFull, code[1] / kFull, code[2] / kFull};
}

bool isGrey(const std::array<int, 3>& code) {
  return code[0] == code[1] && code[1] == code[2];
}

double chromaOf(const Rgb& input) {
  return *std::max_element(input.begin(), input.end()) -
         *std::min_element(input.begin(), input.end());
}

double neutralWeight(const Rgb& input) {
  const double chroma = chromaOf(input) / kNeutralWidth;
  return std::exp(-chroma * chroma);
}

// The panel as black + P l with l = (code / 255)^2.2, fitted by least squares: only its slope is
// used, so its shape need not be exact; each pass corrects what the last one missed.
class PanelSlope {
 public:
  explicit PanelSlope(std::span<const RefinementReading> readings) {
    Eigen::MatrixXd design(static_cast<Eigen::Index>(readings.size()), 4);
    Eigen::MatrixXd values(static_cast<Eigen::Index>(readings.size()), 3);
    for (std::size_t i = 0; i < readings.size(); ++i) {
      const auto row = static_cast<Eigen::Index>(i);
      design(row, 0) = 1.0;
      for (int c = 0; c < 3; ++c) {
        design(row, c + 1) =
            std::pow(readings[i].drawn[static_cast<std::size_t>(c)] / kFull, kToneExponent);
        values(row, c) = readings[i].xyz[static_cast<std::size_t>(c)];
      }
    }
    const Eigen::MatrixXd fit = design.colPivHouseholderQr().solve(values);
    primaries_ = fit.bottomRows(3).transpose();  // column c: channel c at full drive
  }

  // d XYZ / d code at `drawn`.
  Eigen::Matrix3d jacobian(const std::array<int, 3>& drawn) const {
    Eigen::Matrix3d j;
    for (int c = 0; c < 3; ++c) {
      const double v = std::max(drawn[static_cast<std::size_t>(c)] / kFull, kSlopeFloor);
      j.col(c) = primaries_.col(c) * kToneExponent * std::pow(v, kToneExponent - 1.0) / kFull;
    }
    return j;
  }

 private:
  Eigen::Matrix3d primaries_;
};

struct PatchChange {
  Rgb input{};
  Vector change;  // codes the table's output at `input` should move
};

// The changes along the neutral axis: one per node of the diagonal, fitted so that the
// interpolation between them gives each grey's change.
class NeutralAxis {
 public:
  NeutralAxis(int size, std::span<const PatchChange> greys) : last_(size - 1), nodes_(size, 3) {
    const Eigen::Index n = size;
    Eigen::MatrixXd normal = Eigen::MatrixXd::Identity(n, n) * kAxisPrior;
    Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(n, 3);
    for (const PatchChange& grey : greys) {
      const auto [index, fraction] = place(grey.input[0]);
      const Eigen::Index a = index, b = index + 1;
      normal(a, a) += (1 - fraction) * (1 - fraction);
      normal(a, b) += (1 - fraction) * fraction;
      normal(b, a) += (1 - fraction) * fraction;
      normal(b, b) += fraction * fraction;
      rhs.row(a) += (1 - fraction) * grey.change.transpose();
      rhs.row(b) += fraction * grey.change.transpose();
    }
    for (Eigen::Index i = 1; i + 1 < n; ++i) {
      const Eigen::Vector3d d(1.0, -2.0, 1.0);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) normal(i - 1 + r, i - 1 + c) += kAxisSmoothing * d(r) * d(c);
    }
    nodes_ = normal.ldlt().solve(rhs);
  }

  Vector at(double level) const {
    const auto [index, fraction] = place(level);
    return ((1 - fraction) * nodes_.row(index) + fraction * nodes_.row(index + 1)).transpose();
  }

 private:
  std::pair<Eigen::Index, double> place(double level) const {
    const double position = std::clamp(level, 0.0, 1.0) * last_;
    const int index = std::min(static_cast<int>(position), last_ - 1);
    return {index, position - index};
  }

  int last_;
  Eigen::MatrixXd nodes_;
};

double levelOf(const Rgb& input) {
  return (input[0] + input[1] + input[2]) / 3.0;
}

}  // namespace

std::vector<std::array<int, 3>> RefinementPatches() {
  std::vector<std::array<int, 3>> patches{{0, 0, 0}};
  for (int level = 1; level <= kGreyLevels; ++level) {
    const int code = static_cast<int>(std::lround(kFull * level / kGreyLevels));
    patches.push_back({code, code, code});
  }
  for (int full : {255, 191})
    for (const auto& mix : {std::array{1, 0, 0}, std::array{0, 1, 0}, std::array{0, 0, 1},
                            std::array{0, 1, 1}, std::array{1, 0, 1}, std::array{1, 1, 0}})
      patches.push_back({full * mix[0], full * mix[1], full * mix[2]});
  // Light, dark, pale and tanned skin.
  for (const std::array<int, 3>& skin : {std::array{194, 150, 130}, std::array{115, 82, 68},
                                         std::array{224, 172, 146}, std::array{160, 110, 90}})
    patches.push_back(skin);
  constexpr int kNudge = 10;
  for (int grey : {64, 128, 192})
    for (const auto& towards : {std::array{1, 0, 0}, std::array{0, 1, 0}, std::array{0, 0, 1},
                                std::array{-1, 0, 0}, std::array{0, -1, 0}, std::array{0, 0, -1}})
      patches.push_back(
          {grey + kNudge * towards[0], grey + kNudge * towards[1], grey + kNudge * towards[2]});
  for (const std::array<int, 3>& mid :
       {std::array{128, 64, 64}, std::array{64, 128, 64}, std::array{64, 64, 128}})
    patches.push_back(mid);
  return patches;
}

double MeanDeltaE(std::span<const RefinementReading> readings, const TableTarget& target) {
  double sum = 0.0;
  int judged = 0;
  for (const RefinementReading& r : readings) {
    const PanelXyz aim = target.xyzOf(inputOf(r.code));
    if (aim[1] < target.judgedFrom) continue;
    sum += target.difference(aim, r.xyz);
    ++judged;
  }
  return judged > 0 ? sum / judged : 0.0;
}

TableCorrection CorrectTable(const Lut3d& table, std::span<const RefinementReading> readings,
                             const TableTarget& target) {
  TableCorrection result{table, 0, 0, 0.0};
  const PanelSlope slope(readings);
  std::vector<PatchChange> greys, others;
  for (const RefinementReading& r : readings) {
    const Rgb input = inputOf(r.code);
    const PanelXyz aim = target.xyzOf(input);
    if (aim[1] < target.judgedFrom) continue;
    const Vector miss(aim[0] - r.xyz[0], aim[1] - r.xyz[1], aim[2] - r.xyz[2]);
    const auto lu = slope.jacobian(r.drawn).fullPivLu();
    const Vector step = lu.isInvertible() ? Vector(lu.solve(miss)) : Vector::Constant(NAN);
    // A target the panel cannot show asks for codes beyond the ends: it only pulls its
    // neighbours off.
    bool reachable = step.allFinite();
    for (int c = 0; c < 3 && reachable; ++c) {
      const double wanted = r.drawn[static_cast<std::size_t>(c)] + step(c);
      reachable = wanted >= -0.5 && wanted <= kFull + 0.5;
    }
    if (!reachable) {
      ++result.dropped;
      continue;
    }
    ++result.used;
    // Measured at the rounded code: the table's own output moves to that code plus the step.
    const Rgb now = ApplyTetrahedral(table, input);
    Vector change;
    for (int c = 0; c < 3; ++c)
      change(c) = r.drawn[static_cast<std::size_t>(c)] +
                  std::clamp(step(c), -kLargestStep, kLargestStep) -
                  kFull * now[static_cast<std::size_t>(c)];
    (isGrey(r.code) ? greys : others).push_back({input, change});
  }
  const NeutralAxis axis(table.size, greys);
  // Where the axis' change reaches with weight w, the spread carries the rest with 1 − w; so a
  // patch's remainder is what the axis leaves, over 1 − w, and the axis' own nodes take no spread.
  std::erase_if(others,
                [](const PatchChange& p) { return neutralWeight(p.input) > kMostlyNeutral; });
  for (PatchChange& other : others) {
    const double w = neutralWeight(other.input);
    other.change = (other.change - w * axis.at(levelOf(other.input))) / (1.0 - w);
  }

  const int last = table.size - 1;
  for (int b = 0; b < table.size; ++b)
    for (int g = 0; g < table.size; ++g)
      for (int r = 0; r < table.size; ++r) {
        const Rgb node{double(r) / last, double(g) / last, double(b) / last};
        const double w = neutralWeight(node);
        Vector change = w * axis.at(levelOf(node));
        Vector spread = Vector::Zero();
        double weights = kSpreadPrior;
        for (const PatchChange& other : others) {
          double distance2 = 0.0;
          for (int c = 0; c < 3; ++c)
            distance2 += (node[c] - other.input[c]) * (node[c] - other.input[c]);
          const double near = std::exp(-distance2 / (2 * kSpreadWidth * kSpreadWidth));
          spread += near * other.change;
          weights += near;
        }
        change += (1.0 - w) * spread / weights;
        Rgb& entry =
            result.table.entries[static_cast<std::size_t>((b * table.size + g) * table.size + r)];
        for (int c = 0; c < 3; ++c) {
          const double before = entry[c];
          entry[c] = std::clamp(before + change(c) / kFull, 0.0, 1.0);
          result.largest = std::max(result.largest, std::abs(entry[c] - before) * kFull);
        }
      }
  return result;
}

std::optional<Lut3d> RefinementPasses::measured(std::span<const RefinementReading> readings,
                                                const TableTarget& target) {
  const double mean = MeanDeltaE(readings, target);
  const bool improved =
      means_.empty() || mean < means_[static_cast<std::size_t>(bestPass_)] - kImprovement;
  means_.push_back(mean);
  if (!improved) return std::nullopt;
  bestPass_ = static_cast<int>(means_.size()) - 1;
  best_ = current_;
  if (static_cast<int>(means_.size()) >= kRefinementPasses) return std::nullopt;
  current_ = CorrectTable(current_, readings, target).table;
  return current_;
}

}  // namespace tintra
