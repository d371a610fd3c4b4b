// The chromaticity of a black body from Planck's law and the colour-matching functions.
#include "color/tablegen/blackbody.h"

#include <cmath>

namespace tintra {

// Planck's law, M(λ, T) ∝ λ⁻⁵ / (exp(c2 / λT) − 1), summed against x̄, ȳ, z̄ at the table's
// wavelengths (CIE 15:2018, 7.1). The constant c1 and the step cancel in x = X / (X + Y + Z).
// expm1 keeps the denominator exact at very high temperatures, where c2 / λT is tiny.
Chromaticity BlackbodyChromaticity(const std::vector<CmfSample>& cmf, double kelvin) {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  for (const CmfSample& s : cmf) {
    const double metres = s.wavelengthNm * 1e-9;
    const double radiance =
        1.0 /
        (std::pow(metres, 5) * std::expm1(kSecondRadiationConstantMetreKelvin / (metres * kelvin)));
    X += radiance * s.xbar;
    Y += radiance * s.ybar;
    Z += radiance * s.zbar;
  }
  const double sum = X + Y + Z;
  return {X / sum, Y / sum};
}

}  // namespace tintra
