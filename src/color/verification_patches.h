// The patches a verification shows: greyscale, primaries and secondaries, and the colour checker.
#pragma once

#include <string_view>
#include <vector>

#include "color/color_space.h"

namespace tintra {

enum class PatchGroup {
  Greyscale,    // 0 … 100 % in steps of 10 %
  Primary,      // red, green, blue, cyan, magenta, yellow at 100 % and 75 %
  ColorChecker  // the 24 patches of the classic colour checker
};

struct VerificationPatch {
  std::string_view name;
  PatchGroup group;
  int red = 0;  // video code values 0…255 in the standard's own encoding
  int green = 0;
  int blue = 0;
  int percent = 0;  // greyscale only: the step's share of full drive
};

// The 47 patches in the order they are shown, with code values for `standard`. The colour checker
// is published as BT.709 (sRGB) codes; for another standard each patch is carried through XYZ by
// the two matrices and re-encoded with that standard's transfer exponent, so it shows the same
// colour (codes rounded, clipped to 0…255 where a patch lies outside the standard's gamut).
std::vector<VerificationPatch> VerificationPatches(ColorStandard standard);

}  // namespace tintra
