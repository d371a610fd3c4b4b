// One colour reading of the screen, as every procedure and table of the program holds it.
#include "meters/color_reading.h"

#include "color/chromaticity.h"
#include "color/color_difference.h"
#include "color/delta_uv_polynomial.h"
#include "color/robertson_cct.h"
#include "color/temperature_chromaticity.h"
#include "meters/fixed_point_text.h"
#include "platform/controls.h"

namespace tintra {

void ColorReading::SetFromChromaticity(double newX, double newY, double newLv) {
  x = newX;
  y = newY;
  lv = newLv;
  const UcsCoordinates ucs = ChromaticityToUcs(x, y);
  uPrime = ucs.u;
  v = ucs.v;
  vPrime = ucs.vPrime;
  const std::int32_t robertson = RobertsonCct(ucs.u, ucs.v);
  cct = robertson < 1 ? 0 : robertson;
  deltaUv = DeltaUvPolynomial(ucs.u, ucs.v);
}

void ColorReading::SetFromTemperature(std::int32_t kelvin, double newLv) {
  cct = kelvin;
  lv = newLv;
  deltaUv = 0.0;
  const auto target = TemperatureChromaticity(kelvin);
  if (!target) {
    x = y = 0.0;
    return;
  }
  x = target->x;
  y = target->y;
  const UcsCoordinates ucs = ChromaticityToUcs(*target);
  uPrime = ucs.u;
  v = ucs.v;
  vPrime = ucs.vPrime;
}

void ColorReading::CompareToTarget(const ColorReading& target) {
  const ColorDifferenceResult d =
      ColorDifference({uPrime, vPrime, lv}, {target.uPrime, target.vPrime, target.lv});
  deltaUStar = d.deltaUStar;
  deltaVStar = d.deltaVStar;
  deltaLStar = d.deltaLStar;
  deltaE = d.deltaE;
}

std::array<std::string, 7> MeasuredDataTexts(const ColorReading& reading) {
  const bool hasTemperature = reading.cct != 0;
  return {FixedPointText(reading.x, 6, 4),
          FixedPointText(reading.y, 6, 4),
          FixedPointText(reading.uPrime, 6, 4),
          FixedPointText(reading.vPrime, 6, 4),
          FixedPointText(reading.lv, 6, 2),
          hasTemperature ? IntegerText(reading.cct, 5) : kNoTemperatureText,
          hasTemperature ? FixedPointText(reading.deltaUv, 7, 5) : kNoTemperatureText};
}

void ColorReading::ShowReading(ListView& measuredData) const {
  const auto texts = MeasuredDataTexts(*this);
  for (int row = 0; row < static_cast<int>(texts.size()); ++row)
    measuredData.setItemText(row, kMeasuredDataValueColumn, texts[static_cast<std::size_t>(row)]);
}

}  // namespace tintra
