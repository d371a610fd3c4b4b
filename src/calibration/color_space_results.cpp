#include "calibration/color_space_results.h"

#include <cstdio>
#include <string>

#include "color/level_target.h"
#include "platform/controls.h"

namespace tintra {
namespace {

std::string format(const char* pattern, double value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string formatCode(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", value);
  return text;
}

bool isShownCode(std::int32_t code) {
  return code > -500 && code < 500;
}

}  // namespace

void ColorSpaceResults::Reset() {
  for (auto& standard : entries) {
    for (auto& entry : standard)
      entry = {ColorReading{}, {kEmptyResultCode, kEmptyResultCode, kEmptyResultCode}};
  }
}

void SetUpColorSpaceList(ListView& list) {
  using Align = ListView::Align;
  list.setGridLines(true);
  list.setFullRowSelect(true);
  const ListView::Column columns[] = {
      {"Color", 60},
      {"Target x", 60},
      {"Target y", 60},
      {"Target Y", 60},
      {"x", 50, Align::Center},
      {"y", 50, Align::Center},
      {"Y", 50, Align::Center},
      {"Δuv", 50, Align::Center},
      {"R", 40, Align::Center},
      {"G", 40, Align::Center},
      {"B", 40, Align::Center},
  };
  for (const auto& column : columns) list.addColumn(column);
  list.addRow(" ");
}

// The stored result shown beside the target is entry 0 of the standard: the one the calibration
// writes for every accepted node.
ColorReading ShowColorSpaceEntry(ListView& list, const ColorSpaceResults& results,
                                 ColorStandard standard, int luminance, int red, int green,
                                 int blue) {
  const LevelTargetResult level = LevelTarget(standard, red, green, blue, luminance);
  ColorReading target;
  target.SetFromChromaticity(level.x, level.y, level.Y);
  target.levelTargetX = level.x;
  target.levelTargetY = level.y;
  target.levelTargetLv = level.Y;
  list.setItemText(0, 1, format("%6.4lf", level.x));
  list.setItemText(0, 2, format("%6.4lf", level.y));
  list.setItemText(0, 3, format("%6.1lf", level.Y));

  const ColorSpaceResult& stored = results.entries[static_cast<std::size_t>(standard)][0];
  const ColorReading& r = stored.reading;
  list.setItemText(0, 4, r.x == 0.0 ? std::string() : format("%6.4lf", r.x));
  list.setItemText(0, 5, format("%6.4lf", r.y));
  list.setItemText(0, 6, format("%6.1lf", r.lv));
  list.setItemText(0, 7, format("%6.4lf", r.deltaUv));
  const bool shown =
      isShownCode(stored.rgb[0]) && isShownCode(stored.rgb[1]) && isShownCode(stored.rgb[2]);
  for (int channel = 0; channel < 3; ++channel)
    list.setItemText(0, 8 + channel, shown ? formatCode(stored.rgb[channel]) : std::string());
  return target;
}

void ShowColorSpaceResult(ListView& list, const ColorReading& result,
                          const std::array<std::int32_t, 3>& patch) {
  list.setItemText(0, 4, format("%6.4lf", result.x));
  list.setItemText(0, 5, format("%6.4lf", result.y));
  list.setItemText(0, 6, format("%6.1lf", result.lv));
  list.setItemText(0, 7, format("%6.4lf", result.deltaUv));
  for (int channel = 0; channel < 3; ++channel)
    list.setItemText(0, 8 + channel, formatCode(patch[static_cast<std::size_t>(channel)]));
}

void ClearColorSpaceResult(ListView& list) {
  for (int column = 4; column <= 10; ++column) list.setItemText(0, column, {});
}

}  // namespace tintra
