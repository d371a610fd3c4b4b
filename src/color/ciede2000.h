// The CIEDE2000 colour difference and its chromatic part.
#pragma once

#include "color/cielab.h"

namespace tintra {

struct Ciede2000Difference {
  double deltaE = 0.0;  // ΔE00, all terms
  // ΔC′00: the chromatic part of ΔE00 (chroma, hue and their rotation term, lightness left out);
  // it tells a grey's tint apart from its brightness, so it measures grey balance.
  double deltaC = 0.0;
};

// CIEDE2000 between two CIELAB colours with the parametric factors kL = kC = kH = 1
// (CIE 142-2001; implementation after Sharma, Wu and Dalal, Color Res. Appl. 30, 2005).
// Symmetric in its arguments.
Ciede2000Difference Ciede2000(const Lab& first, const Lab& second);

}  // namespace tintra
