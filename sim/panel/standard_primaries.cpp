#include "sim/panel/standard_primaries.h"

namespace tintra::sim {
namespace {

// In ColorSpaceId order from 1. Sources: ITU-R BT.709-6; SMPTE RP 145 (SMPTE-C); EBU Tech 3213;
// the 1953 NTSC (FCC) primaries; SMPTE RP 431-2 (DCI-P3); ITU-R BT.2020-2.
constexpr std::array<Primaries, 6> kStandardPrimaries{{
    {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}},
    {{{0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}}},
    {{{0.640, 0.330}, {0.290, 0.600}, {0.150, 0.060}}},
    {{{0.670, 0.330}, {0.210, 0.710}, {0.140, 0.080}}},
    {{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}},
    {{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}}},
}};

}  // namespace

std::optional<Primaries> StandardPrimariesOf(int colorSpace) {
  if (colorSpace < 1 || colorSpace > static_cast<int>(kStandardPrimaries.size()))
    return std::nullopt;
  return kStandardPrimaries[static_cast<std::size_t>(colorSpace - 1)];
}

}  // namespace tintra::sim
