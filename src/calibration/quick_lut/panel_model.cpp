#include "calibration/quick_lut/panel_model.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tintra {
namespace {

constexpr double kFullCode = 255.0;
// Relative errors are taken over Y plus this share of the white's Y, so that the noise of the
// darkest readings does not steer the fit.
constexpr double kDarkFloorShare = 0.01;
// Ridge strengths tried for the correction, as multiples of the largest squared singular value.
constexpr double kFirstRidge = 1e-9;
constexpr double kRidgeFactor = 1.5;
constexpr int kRidgeSteps = 70;

// Interaction terms: each vanishes when at most one channel is lit, where the ramps already fix
// the model, and together they bend the mixtures smoothly (up to third order).
constexpr int kTermCount = 10;
std::array<double, kTermCount> terms(const ChannelLight& l) {
  const double r = l[0], g = l[1], b = l[2];
  return {r * g,     r * b,     g * b,     r * g * b, r * r * g,
          r * g * g, r * r * b, r * b * b, g * g * b, g * b * b};
}

PanelXyz minus(const PanelXyz& a, const PanelXyz& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Mean of the readings whose code is exactly `code`.
std::optional<PanelXyz> meanAt(std::span<const PatchReading> readings, const PanelCode& code) {
  PanelXyz sum{};
  int count = 0;
  for (const PatchReading& r : readings) {
    if (r.code != code) continue;
    for (int i = 0; i < 3; ++i) sum[i] += r.xyz[i];
    ++count;
  }
  if (count == 0) return std::nullopt;
  for (double& v : sum) v /= count;
  return sum;
}

// Ridge regression of b on the columns of A, its strength chosen by generalised
// cross-validation (GCV = n·RSS / (n − tr H)²) over a geometric range.
Eigen::VectorXd crossValidatedRidge(const Eigen::MatrixXd& A, const Eigen::VectorXd& b) {
  const Eigen::VectorXd scale = A.colwise().norm().cwiseMax(1e-12).transpose();
  const Eigen::MatrixXd As = A * scale.cwiseInverse().asDiagonal();
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(As, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::ArrayXd s = svd.singularValues().array();
  const Eigen::VectorXd Utb = svd.matrixU().transpose() * b;
  const auto n = static_cast<double>(A.rows());

  double bestScore = std::numeric_limits<double>::infinity();
  Eigen::VectorXd best = Eigen::VectorXd::Zero(A.cols());
  double ridge = kFirstRidge * s(0) * s(0);
  for (int step = 0; step < kRidgeSteps; ++step, ridge *= kRidgeFactor) {
    const Eigen::VectorXd shrink = (s / (s.square() + ridge)).matrix();
    const Eigen::VectorXd beta = svd.matrixV() * shrink.cwiseProduct(Utb);
    const double dof = n - (s.square() / (s.square() + ridge)).sum();
    const double score = n * (b - As * beta).squaredNorm() / (dof * dof);
    if (score < bestScore) {
      bestScore = score;
      best = beta;
    }
  }
  return best.cwiseQuotient(scale);
}

int litChannels(const PanelCode& code) {
  return (code[0] > 0.0) + (code[1] > 0.0) + (code[2] > 0.0);
}

double dot(const PanelXyz& a, const PanelXyz& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool usable(const PanelXyz& xyz) {
  return std::all_of(xyz.begin(), xyz.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

PanelModelFit PanelModel::Fit(std::span<const PatchReading> all) {
  std::vector<PatchReading> readings;
  for (const PatchReading& r : all)
    if (usable(r.xyz)) readings.push_back(r);

  PanelModel model;
  const auto black = meanAt(readings, {0, 0, 0});
  if (!black) return {std::nullopt, "no reading of black"};
  model.black_ = *black;

  static constexpr std::array<const char*, 3> kNames = {"red", "green", "blue"};
  Eigen::Matrix3d primaries;
  for (int c = 0; c < 3; ++c) {
    PanelCode full{};
    full[c] = kFullCode;
    const auto lit = meanAt(readings, full);
    if (!lit) return {std::nullopt, std::string("no reading of full ") + kNames[c]};
    model.primaries_[c] = minus(*lit, model.black_);
    if (!(model.primaries_[c][1] > 0.0))
      return {std::nullopt, std::string("full ") + kNames[c] + " gives no light"};
    for (int i = 0; i < 3; ++i) primaries(i, c) = model.primaries_[c][i];
  }
  const Eigen::FullPivLU<Eigen::Matrix3d> lu(primaries);
  if (!lu.isInvertible() || lu.rcond() < 1e-6)
    return {std::nullopt, "the three primaries do not span a colour space"};
  const Eigen::Matrix3d inverse = lu.inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) model.inversePrimaries_[i][j] = inverse(i, j);

  // Each channel's ramp: the light of a lone channel, projected on its full-drive colour.
  for (int c = 0; c < 3; ++c) {
    std::vector<RampPoint> ramp;
    const PanelXyz& p = model.primaries_[c];
    for (const PatchReading& r : readings) {
      if (litChannels(r.code) != 1 || r.code[c] <= 0.0) continue;
      ramp.push_back({r.code[c], dot(minus(r.xyz, model.black_), p) / dot(p, p)});
    }
    auto tone = ToneResponse::Fit(ramp);
    if (!tone) return {std::nullopt, std::string("too few readings of the ") + kNames[c] + " ramp"};
    model.tones_.push_back(std::move(*tone));
  }

  // The correction: weighted ridge regression of what the additive model leaves over the
  // interaction terms, its strength chosen by generalised cross-validation, so that a panel
  // whose channels add up keeps a correction near zero.
  std::vector<const PatchReading*> mixed;
  for (const PatchReading& r : readings)
    if (litChannels(r.code) >= 2) mixed.push_back(&r);
  model.correction_.assign(kTermCount, PanelXyz{});
  const auto n = static_cast<Eigen::Index>(mixed.size());
  if (n <= kTermCount) return {std::move(model), {}};

  // Each of X, Y and Z is fitted on its own, its errors taken relative to its own size.
  const double floor = model.darkFloor();
  for (std::size_t k = 0; k < 3; ++k) {
    Eigen::MatrixXd A(n, kTermCount);
    Eigen::VectorXd b(n);
    for (Eigen::Index i = 0; i < n; ++i) {
      const PatchReading& r = *mixed[static_cast<std::size_t>(i)];
      const ChannelLight light = model.lightOfCode(r.code);
      const double weight = 1.0 / (std::abs(r.xyz[k]) + floor);
      const auto phi = terms(light);
      for (int j = 0; j < kTermCount; ++j) A(i, j) = phi[static_cast<std::size_t>(j)] * weight;
      b(i) = (r.xyz[k] - model.additive(light)[k]) * weight;
    }
    const Eigen::VectorXd beta = crossValidatedRidge(A, b);
    for (int j = 0; j < kTermCount; ++j)
      model.correction_[static_cast<std::size_t>(j)][k] = beta(j);
  }
  return {std::move(model), {}};
}

ChannelLight PanelModel::lightOfCode(const PanelCode& code) const {
  return {tones_[0].light(code[0]), tones_[1].light(code[1]), tones_[2].light(code[2])};
}

PanelCode PanelModel::codeOfLight(const ChannelLight& light) const {
  return {tones_[0].code(light[0]), tones_[1].code(light[1]), tones_[2].code(light[2])};
}

double PanelModel::darkFloor() const {
  return kDarkFloorShare * (black_[1] + primaries_[0][1] + primaries_[1][1] + primaries_[2][1]);
}

PanelXyz PanelModel::additive(const ChannelLight& light) const {
  PanelXyz xyz = black_;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) xyz[i] += primaries_[c][i] * light[c];
  return xyz;
}

PanelXyz PanelModel::xyzOfLight(const ChannelLight& light) const {
  PanelXyz xyz = additive(light);
  const auto phi = terms(light);
  for (int j = 0; j < kTermCount; ++j)
    for (int i = 0; i < 3; ++i)
      xyz[i] += correction_[static_cast<std::size_t>(j)][i] * phi[static_cast<std::size_t>(j)];
  return xyz;
}

ChannelLight PanelModel::additiveLightOf(const PanelXyz& xyz) const {
  const PanelXyz above = minus(xyz, black_);
  ChannelLight light{};
  for (int c = 0; c < 3; ++c) light[c] = dot(inversePrimaries_[c], above);
  return light;
}

PanelModel::Residuals PanelModel::residuals(std::span<const PatchReading> readings) const {
  const double floor = darkFloor();
  double additiveSum = 0.0, correctedSum = 0.0;
  int count = 0;
  for (const PatchReading& r : readings) {
    if (!usable(r.xyz)) continue;
    const ChannelLight light = lightOfCode(r.code);
    const double scale = std::max(r.xyz[1], 0.0) + floor;
    const PanelXyz a = minus(additive(light), r.xyz), c = minus(xyzOfLight(light), r.xyz);
    additiveSum += dot(a, a) / (scale * scale);
    correctedSum += dot(c, c) / (scale * scale);
    ++count;
  }
  if (count == 0) return {};
  return {std::sqrt(additiveSum / count), std::sqrt(correctedSum / count)};
}

PanelXyz PanelXyzOf(const ColorReading& r) {
  if (r.lv <= 0.0) return {0.0, 0.0, 0.0};
  if (!(r.y > 0.0)) return {NAN, NAN, NAN};
  return {r.x * r.lv / r.y, r.lv, (1.0 - r.x - r.y) * r.lv / r.y};
}

}  // namespace tintra
