#include "sim/panel/preset_whites.h"

#include "sim/panel/panel_calibration.h"

namespace tintra::sim {
namespace {

constexpr Chromaticity kDciWhite{0.3140, 0.3510};
constexpr double kDaylightFromKelvin = 6000.0;
// The daylight series is indexed by temperatures computed with the old radiation constant:
// D65 is 6500 K × 1.4388 / 1.4380.
constexpr double kRadiationConstantRatio = 1.4388 / 1.4380;

// The Planckian locus by Krystek's rational approximation in CIE 1960 uv (J. Opt. Soc. Am. A 2,
// 1985), within 1e-4 of the black body from 1000 K to 15000 K.
Chromaticity planckian(double kelvin) {
  const double t = kelvin, t2 = t * t;
  const double u = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t2) /
                   (1.0 + 8.42420235e-4 * t + 7.08145163e-7 * t2);
  const double v = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t2) /
                   (1.0 - 2.89741816e-5 * t + 1.61456053e-7 * t2);
  const double d = 2.0 * u - 8.0 * v + 4.0;
  return {3.0 * u / d, 2.0 * v / d};
}

// CIE daylight locus (CIE 15), 4000 K … 25000 K.
Chromaticity daylight(double kelvin) {
  const double t = kelvin, t2 = t * t, t3 = t2 * t;
  const double x = kelvin <= 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 0.09911e3 / t + 0.244063
                                    : -2.0064e9 / t3 + 1.9018e6 / t2 + 0.24748e3 / t + 0.237040;
  return {x, -3.000 * x * x + 2.870 * x - 0.275};
}

}  // namespace

Chromaticity PresetWhite(int preset) {
  const std::uint16_t code = TemperatureCodeOfWhitePreset(preset);
  if (code == kDCinemaTemperatureCode) return kDciWhite;
  const double kelvin = code;
  return kelvin < kDaylightFromKelvin ? planckian(kelvin)
                                      : daylight(kelvin * kRadiationConstantRatio);
}

}  // namespace tintra::sim
