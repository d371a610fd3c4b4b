#include "calibration/quick_lut/lut_inversion.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "calibration/color_space_lut.h"
#include "color/cielab.h"

namespace tintra {
namespace {

constexpr int kMaxIterations = 60;
constexpr double kConverged = 1e-4;       // ΔE*ab
constexpr double kDifferenceStep = 1e-6;  // of channel light, for the Jacobian
constexpr double kFirstDamping = 1e-3;

using LabVector = Eigen::Vector3d;

LabVector labOf(const PanelXyz& xyz, const PanelXyz& white) {
  const Lab lab = LabFromXyz({xyz[0], xyz[1], xyz[2]}, {white[0], white[1], white[2]});
  return {lab.L, lab.a, lab.b};
}

// Box-constrained Levenberg–Marquardt on the channel light 0…1: a variable pressed against a
// bound that the gradient pushes further out is held there, the others move.
class NearestColour {
 public:
  NearestColour(const PanelModel& model, const PanelXyz& target, const PanelXyz& white)
      : model_(model), white_(white), goal_(labOf(target, white)) {}

  ChannelLight solve(ChannelLight light) {
    Eigen::Vector3d l(light[0], light[1], light[2]);
    l = l.cwiseMax(0.0).cwiseMin(1.0);
    Eigen::Vector3d r = residual(l);
    double damping = kFirstDamping;
    for (int i = 0; i < kMaxIterations && r.norm() > kConverged; ++i) {
      const Eigen::Matrix3d J = jacobian(l, r);
      const Eigen::Vector3d gradient = J.transpose() * r;
      std::array<bool, 3> held{};
      for (int c = 0; c < 3; ++c)
        held[c] = (l(c) <= 0.0 && gradient(c) > 0.0) || (l(c) >= 1.0 && gradient(c) < 0.0);
      Eigen::Matrix3d normal = J.transpose() * J;
      Eigen::Vector3d rhs = -gradient;
      for (int c = 0; c < 3; ++c) {
        normal(c, c) *= 1.0 + damping;
        normal(c, c) += 1e-12;
        if (!held[c]) continue;
        normal.row(c).setZero();
        normal.col(c).setZero();
        normal(c, c) = 1.0;
        rhs(c) = 0.0;
      }
      const Eigen::Vector3d next = (l + normal.ldlt().solve(rhs)).cwiseMax(0.0).cwiseMin(1.0);
      const Eigen::Vector3d nextResidual = residual(next);
      if (nextResidual.norm() < r.norm()) {
        const bool stalled = (next - l).norm() < 1e-12;
        l = next;
        r = nextResidual;
        damping = std::max(damping / 3.0, 1e-9);
        if (stalled) break;
      } else {
        damping *= 4.0;
        if (damping > 1e8) break;
      }
    }
    return {l(0), l(1), l(2)};
  }

  double deltaE(const ChannelLight& light) const {
    return residual(Eigen::Vector3d(light[0], light[1], light[2])).norm();
  }

 private:
  // The CIE 1994 difference from the target as three components (ΔL*, ΔC*/SC, ΔH*/SH), with
  // SC = 1 + 0.045 C* and SH = 1 + 0.015 C* of the target: out of gamut, the nearest colour
  // gives up chroma before hue, as the eye (and CIEDE2000) would have it.
  Eigen::Vector3d residual(const Eigen::Vector3d& l) const {
    const LabVector lab = labOf(model_.xyzOfLight({l(0), l(1), l(2)}), white_);
    const double goalChroma = std::hypot(goal_(1), goal_(2));
    const double da = lab(1) - goal_(1), db = lab(2) - goal_(2);
    const double dC = std::hypot(lab(1), lab(2)) - goalChroma;
    // The hue difference takes its sign from the side of the target's hue the colour lies on.
    const double across = goalChroma > 0.0 ? (goal_(1) * db - goal_(2) * da) / goalChroma : 0.0;
    const double dH = std::copysign(std::sqrt(std::max(da * da + db * db - dC * dC, 0.0)), across);
    return {lab(0) - goal_(0), dC / (1.0 + 0.045 * goalChroma), dH / (1.0 + 0.015 * goalChroma)};
  }
  // Forward differences, taken inward at the upper bound.
  Eigen::Matrix3d jacobian(const Eigen::Vector3d& l, const Eigen::Vector3d& r) const {
    Eigen::Matrix3d J;
    for (int c = 0; c < 3; ++c) {
      Eigen::Vector3d moved = l;
      const double h = l(c) + kDifferenceStep > 1.0 ? -kDifferenceStep : kDifferenceStep;
      moved(c) += h;
      J.col(c) = (residual(moved) - r) / h;
    }
    return J;
  }

  const PanelModel& model_;
  PanelXyz white_;
  LabVector goal_;
};

// Along the grey diagonal no channel steps down: each node takes at least the codes of the one
// below it (a target beyond the panel's reach may otherwise solve to a lower code).
void keepGreyAxisMonotone(QuickLutTable& table) {
  for (int i = 1; i < kCubeSize; ++i) {
    const CubeEntry& below =
        table.entries[static_cast<std::size_t>(NodeNumber(i - 1, i - 1, i - 1))];
    CubeEntry& node = table.entries[static_cast<std::size_t>(NodeNumber(i, i, i))];
    for (std::size_t c = 0; c < 3; ++c) node[c] = std::max(node[c], below[c]);
  }
}

}  // namespace

NodeSolution SolveForTarget(const PanelModel& model, const PanelXyz& target,
                            const PanelXyz& white) {
  NearestColour nearest(model, target, white);
  const ChannelLight light = nearest.solve(model.additiveLightOf(target));
  return {model.codeOfLight(light), nearest.deltaE(light)};
}

QuickLutTable ComputeQuickLut(const PanelModel& model, const TableTarget& target) {
  QuickLutTable table;
  double reachedSum = 0.0;
  for (int b = 0; b < kCubeSize; ++b) {
    for (int g = 0; g < kCubeSize; ++g) {
      for (int r = 0; r < kCubeSize; ++r) {
        const NodeSolution solution = SolveForTarget(
            model, target.xyzOf({GridInput(r), GridInput(g), GridInput(b)}), target.white);
        table.entries[static_cast<std::size_t>(NodeNumber(r, g, b))] = solution.code;
        if (solution.deltaE > kReachTolerance) {
          ++table.unreachable;
        } else {
          reachedSum += solution.deltaE;
        }
      }
    }
  }
  const int reached = kCubeEntries - table.unreachable;
  if (reached > 0) table.meanDeltaE = reachedSum / reached;
  keepGreyAxisMonotone(table);
  return table;
}

}  // namespace tintra
