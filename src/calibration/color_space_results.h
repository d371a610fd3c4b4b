// The colour-space calibration's stored results and the row of the colour-space list that shows
// a node's target.
#pragma once

#include <array>
#include <cstdint>

#include "color/color_space.h"
#include "meters/color_reading.h"

namespace tintra {

class ListView;

struct ColorSpaceResult {
  ColorReading reading;
  std::array<std::int32_t, 3> rgb{};  // 4095 marks an empty result
};

inline constexpr std::int32_t kEmptyResultCode = 4095;
inline constexpr int kResultsPerColorSpace = 128;

// For each standard (0 BT.709 … 5 BT.2020) 128 results; a node accepted by the calibration
// overwrites entry 0 of its standard.
struct ColorSpaceResults {
  std::array<std::array<ColorSpaceResult, kResultsPerColorSpace>, kColorStandardCount> entries;
  // Every record zero, every triple empty.
  void Reset();
};

// The colour-space list's columns and its one row.
void SetUpColorSpaceList(ListView& list);

// The target of codes (red, green, blue) of `standard` at `luminance` cd/m² as a reading, shown
// in row 0 of the colour-space list (target x, y, Y) with the standard's stored result beside it.
ColorReading ShowColorSpaceEntry(ListView& list, const ColorSpaceResults& results,
                                 ColorStandard standard, int luminance, int red, int green,
                                 int blue);

// Row 0 of the colour-space list: the reading last taken (x, y, Y, Δuv) and the patch it was
// taken with (R, G, B).
void ShowColorSpaceResult(ListView& list, const ColorReading& result,
                          const std::array<std::int32_t, 3>& patch);

// Blanks the result columns (4–10) of row 0; the target stays.
void ClearColorSpaceResult(ListView& list);

}  // namespace tintra
