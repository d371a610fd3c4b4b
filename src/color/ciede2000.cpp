// The CIEDE2000 colour difference and its chromatic part.
#include "color/ciede2000.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tintra {
namespace {

constexpr double kPi = std::numbers::pi;

double degrees(double radians) {
  return radians * 180.0 / kPi;
}
double radians(double degrees) {
  return degrees * kPi / 180.0;
}

// h′ in degrees 0…360; 0 for a neutral colour (a′ = b′ = 0), as the formula defines it.
double hueAngle(double b, double aPrime) {
  if (b == 0.0 && aPrime == 0.0) return 0.0;
  const double h = degrees(std::atan2(b, aPrime));
  return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

// Steps as numbered by Sharma, Wu and Dalal (2005), eqs. 2 to 22.
Ciede2000Difference Ciede2000(const Lab& first, const Lab& second) {
  // a′ = (1 + G)·a, with G pulling the a axis out near neutral so greys weigh like chroma.
  const double c1 = std::hypot(first.a, first.b);
  const double c2 = std::hypot(second.a, second.b);
  const double meanC7 = std::pow((c1 + c2) / 2.0, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * first.a;
  const double a2 = (1.0 + g) * second.a;
  const double cp1 = std::hypot(a1, first.b);
  const double cp2 = std::hypot(a2, second.b);
  const double hp1 = hueAngle(first.b, a1);
  const double hp2 = hueAngle(second.b, a2);

  // ΔL′, ΔC′ and ΔH′ = 2·√(C′1·C′2)·sin(Δh′/2), with Δh′ taken the short way round the circle.
  const double deltaLp = second.L - first.L;
  const double deltaCp = cp2 - cp1;
  const bool neutral = cp1 * cp2 == 0.0;
  double deltahp = 0.0;
  if (!neutral) {
    deltahp = hp2 - hp1;
    if (deltahp > 180.0) deltahp -= 360.0;
    if (deltahp < -180.0) deltahp += 360.0;
  }
  const double deltaHp = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(deltahp / 2.0));

  // Mean lightness, chroma and hue (the hue mean also taken the short way round).
  const double meanLp = (first.L + second.L) / 2.0;
  const double meanCp = (cp1 + cp2) / 2.0;
  double meanhp = hp1 + hp2;
  if (!neutral) {
    if (std::abs(hp1 - hp2) <= 180.0) {
      meanhp /= 2.0;
    } else {
      meanhp = meanhp < 360.0 ? (meanhp + 360.0) / 2.0 : (meanhp - 360.0) / 2.0;
    }
  }

  const double t =
      1.0 - 0.17 * std::cos(radians(meanhp - 30.0)) + 0.24 * std::cos(radians(2.0 * meanhp)) +
      0.32 * std::cos(radians(3.0 * meanhp + 6.0)) - 0.20 * std::cos(radians(4.0 * meanhp - 63.0));
  const double deltaTheta = 30.0 * std::exp(-std::pow((meanhp - 275.0) / 25.0, 2.0));
  const double meanCp7 = std::pow(meanCp, 7.0);
  const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7.0)));
  const double lightness50 = (meanLp - 50.0) * (meanLp - 50.0);
  const double sl = 1.0 + 0.015 * lightness50 / std::sqrt(20.0 + lightness50);
  const double sc = 1.0 + 0.045 * meanCp;
  const double sh = 1.0 + 0.015 * meanCp * t;
  const double rt = -std::sin(radians(2.0 * deltaTheta)) * rc;

  const double lightnessTerm = deltaLp / sl;
  const double chromaTerm = deltaCp / sc;
  const double hueTerm = deltaHp / sh;
  const double chromatic = chromaTerm * chromaTerm + hueTerm * hueTerm + rt * chromaTerm * hueTerm;
  return {std::sqrt(lightnessTerm * lightnessTerm + chromatic),
          std::sqrt(std::max(chromatic, 0.0))};
}

}  // namespace tintra
