// The chromaticity of a black body for every whole kelvin from 1000 K to 25000 K.
#pragma once

#include <array>
#include <cstdint>

#include "color/colorimetric_data.h"

namespace tintra {

// One Planckian row: temperature in kelvin and the CIE 1931 2° chromaticity of a black body at
// that temperature, rounded to 9 decimals.
struct PlanckianRow {
  std::int64_t T;
  double x;
  double y;
};

// Row i holds T = 1000 + i. Generated at build time from Planck's law and the CIE 1931 2°
// colour-matching functions (resources/cie1931_2deg_cmf_1nm.csv).
extern const std::array<PlanckianRow, kPlanckianRowCount> PlanckianTable;

}  // namespace tintra
