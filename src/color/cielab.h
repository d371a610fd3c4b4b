// CIE 1976 L*a*b* of a colour seen against a reference white.
#pragma once

namespace tintra {

// Tristimulus values X, Y, Z in any one unit (cd/m² for readings), the same for sample and white.
struct Tristimulus {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

struct Lab {
  double L = 0.0;  // lightness, 0 for black, 100 for the reference white
  double a = 0.0;  // red (+) to green (−)
  double b = 0.0;  // yellow (+) to blue (−)
};

// CIELAB of `sample` against the reference `white` (CIE 15:2018, 8.2.1, with the linear segment
// below (6/29)³). A white with a zero component gives a non-finite result.
Lab LabFromXyz(const Tristimulus& sample, const Tristimulus& white);

// The tristimulus values of CIE 1931 x, y at luminance Y; black (all 0) when y is 0.
Tristimulus TristimulusFromXyY(double x, double y, double Y);

}  // namespace tintra
