// Where the chromaticity charts put things: their sizes and pixel mappings, the Planckian locus
// temperatures, the target triangles and the point labels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "color/colorimetric_data.h"
#include "graphs/cardinal_spline.h"

namespace tintra {

// A chart image and its linear chromaticity-to-pixel mapping: column = originX + scaleX·a,
// row = originY − scaleY·b, for the chart's coordinates (a, b): (x, y) or (u', v').
struct ChartGeometry {
  int width;
  int height;
  double originX;
  double originY;
  double scaleX;  // pixels per unit of a
  double scaleY;  // pixels per unit of b
  double axisMaxA;
  double axisMaxB;

  constexpr PlanePoint toPixel(double a, double b) const {
    return {originX + scaleX * a, originY - scaleY * b};
  }
};

// CIE 1931 xy: x 0…0.8, y 0…0.9; x 0.8 lands on column 469, y 0.9 on row 7.
inline constexpr ChartGeometry kXyChart{482, 531, 39.0, 491.0, 537.5, 4840.0 / 9.0, 0.8, 0.9};
// CIE 1976 u'v': both 0…0.6 at 768.33 pixels per unit.
inline constexpr ChartGeometry kUvChart{512,          512,          25.0, 486.0,
                                        2305.0 / 3.0, 2305.0 / 3.0, 0.6,  0.6};

// The Planckian locus is marked at these temperatures (kelvin): from 1000 K on, each step is
// 200 + 8·n² K longer (n = 1, 2, …), up to the last below 25000 K.
inline constexpr std::size_t kChartLocusPointCount = 20;
constexpr std::array<std::int32_t, kChartLocusPointCount> ChartLocusTemperatures() {
  std::array<std::int32_t, kChartLocusPointCount> temperatures{};
  std::int32_t t = 1000;
  for (std::int32_t n = 0; n < static_cast<std::int32_t>(kChartLocusPointCount); ++n) {
    temperatures[static_cast<std::size_t>(n)] = t;
    t += 200 + 8 * (n + 1) * (n + 1);
  }
  return temperatures;
}
static_assert(ChartLocusTemperatures().back() == 24560);

// The Planckian chromaticity the charts draw for a temperature: the table's row at the
// temperature rounded down to 10 K.
Chromaticity ChartLocusChromaticity(std::int32_t kelvin);

// Red, green and blue primaries of the gamut triangle of a data set; the Native set and any
// value out of range show BT.709.
const std::array<Chromaticity, 3>& GamutTriangle(int set);

// The label of chart point i of a set whose chartPointInfo is `info`; empty when it has none.
// Points that are not colour patches are the temperature series: the first of them is "3200K".
std::string_view ChartPointLabel(int i, std::uint32_t info);
// How far below the other labels the "11000K" label sits, in pixels.
int ChartLabelDrop(std::string_view label);

}  // namespace tintra
