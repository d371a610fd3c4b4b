// The patches an HDR table is refined on: codes of the table's input whose targets lie where the
// display shows them (from 1 cd/m² to the content peak), not the SDR set's, which in PQ or HLG
// would mostly ask for colours beyond the peak.
#pragma once

#include <array>
#include <vector>

#include "color/hdr_target.h"

namespace tintra {

// At most kRefinementPatchLimit codes (0…255 of the input): greys at 20 levels spaced evenly in
// log luminance from 1 cd/m² to the content peak, the mastering gamut's primaries and secondaries
// at 75 % and 25 % of the peak, skin tones and near-greys about the reference white, a few
// mid-saturated colours.
std::vector<std::array<int, 3>> HdrRefinementPatches(const HdrTargets& targets);

}  // namespace tintra
