// The whites the monitor's factory aims its colour-temperature presets at.
#pragma once

#include "sim/panel/matrix3.h"

namespace tintra::sim {

// CIE 1931 xy of white preset 0…6 (3200 K … 9300 K and the DCI white): the black body for the
// studio-lamp presets up to 5400 K, the CIE daylight series for 6500 K and up (D65 and its
// bluer kin, as display makers aim them), the DCI projector white for the D-Cinema preset.
Chromaticity PresetWhite(int preset);

}  // namespace tintra::sim
