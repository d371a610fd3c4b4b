// The chromaticity the program aims at for a colour temperature.
#include "color/temperature_chromaticity.h"

#include "color/planckian_table.h"

namespace tintra {

std::optional<Chromaticity> TemperatureChromaticity(std::int32_t kelvin) {
  if (kelvin < kPlanckianFirstKelvin || kelvin > kPlanckianLastKelvin) return std::nullopt;
  if (kelvin == kVideoWhiteKelvin) return kVideoWhite;
  if (kelvin == kDCinemaWhiteKelvin) return kDCinemaWhite;
  const PlanckianRow& row =
      PlanckianTable[static_cast<std::size_t>(kelvin - kPlanckianFirstKelvin)];
  return Chromaticity{row.x, row.y};
}

}  // namespace tintra
