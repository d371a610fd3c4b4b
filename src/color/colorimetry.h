// The full colorimetric record of one measurement, from XYZ or from xyY.
#pragma once

#include <cstdint>

namespace tintra {

// errorFlags values of a ColorMeasurement.
inline constexpr std::uint32_t kInvalidTristimulusFlag =
    8;  // negative or non-finite input, or y = 0
inline constexpr std::uint32_t kCctNotDeterminedFlag = 32;  // no locus point within the Δuv limit

struct ColorMeasurement {
  double x = 0.0;        // CIE 1931 x
  double y = 0.0;        // CIE 1931 y
  double X = 0.0;        // tristimulus X
  double Y = 0.0;        // tristimulus Y, luminance in cd/m²
  double Z = 0.0;        // tristimulus Z
  double uPrime = 0.0;   // CIE 1976 u' (equal to CIE 1960 u)
  double vPrime = 0.0;   // CIE 1976 v'
  double cct = 0.0;      // locus-search CCT in kelvin; 0 when not determined
  double deltaUv = 0.0;  // signed CIE 1960 distance from the locus, + towards green; 0 if no cct
  std::uint32_t errorFlags = 0;
};

// Chromaticity, u'v', and the locus CCT and Δuv (limit kLocusDeltaUvLimit) of X, Y, Z. Values
// below 10⁻¹⁰ in magnitude count as 0; a negative or non-finite value makes the whole input 0
// and sets kInvalidTristimulusFlag.
ColorMeasurement ComputeColorimetry(double X, double Y, double Z);

// The same from CIE 1931 x, y and luminance Y; y = 0 gives the record of (0, 0, 0) with
// kInvalidTristimulusFlag.
ColorMeasurement ColorimetryFromXyY(double x, double y, double Y);

}  // namespace tintra
