// The chromaticity of a black body from Planck's law and the colour-matching functions.
#pragma once

#include <vector>

#include "color/colorimetric_data.h"
#include "color/tablegen/cmf_table.h"

namespace tintra {

// x, y of a Planckian radiator at `kelvin` for the observer `cmf`.
Chromaticity BlackbodyChromaticity(const std::vector<CmfSample>& cmf, double kelvin);

}  // namespace tintra
