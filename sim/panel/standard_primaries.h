// The published primaries of the colour spaces the monitor emulates, kept apart from the
// program's own tables so that an error in either shows against the other.
#pragma once

#include <array>
#include <optional>

#include "sim/panel/matrix3.h"

namespace tintra::sim {

using Primaries = std::array<Chromaticity, 3>;  // red, green, blue, CIE 1931 xy

// The primaries of ColorSpaceId 1 (BT.709) … 6 (BT.2020); none for 0 (Native) and out of range.
std::optional<Primaries> StandardPrimariesOf(int colorSpace);

}  // namespace tintra::sim
