// The chromaticity and luminance a colour standard asks for at one RGB drive level.
#include "color/level_target.h"

#include <algorithm>
#include <cmath>

#include "color/matrix3.h"

namespace tintra {
namespace {

constexpr std::int32_t kFullLevel = 255;

double linearLight(std::int32_t level, double exponent) {
  return std::pow(static_cast<double>(std::min(level, kFullLevel)) / kFullLevel, exponent);
}

}  // namespace

// (X, Y, Z) = M · ((R/255)^e, (G/255)^e, (B/255)^e); x = X / (X + Y + Z), y = Y / (X + Y + Z);
// luminance = Y · white.
LevelTargetResult LevelTarget(ColorStandard standard, std::int32_t R, std::int32_t G,
                              std::int32_t B, std::int32_t whiteLuminance) {
  const double exponent = TransferExponent(standard);
  const Vector3 rgb{linearLight(R, exponent), linearLight(G, exponent), linearLight(B, exponent)};
  const Vector3 xyz = Multiply(StandardMatrix(standard), rgb);
  LevelTargetResult target;
  target.Y = xyz[1] * whiteLuminance;
  const double sum = xyz[0] + xyz[1] + xyz[2];
  // Black has no chromaticity; report x = y = 0 for it.
  if (sum != 0.0) {
    target.x = xyz[0] / sum;
    target.y = xyz[1] / sum;
  }
  return target;
}

}  // namespace tintra
