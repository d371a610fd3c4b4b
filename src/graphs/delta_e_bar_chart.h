// The verification's picture: ΔE2000 of every patch as a bar, against the pass rule's limits.
#pragma once

#include <QImage>
#include <span>
#include <string>
#include <string_view>

namespace tintra {

struct DeltaEBar {
  double deltaE = 0.0;
  std::string_view group;  // bars of one group stand together, named once under the axis
};

struct DeltaEBarLimits {
  double mean = 1.0;  // a bar up to this is green
  double max = 3.0;   // up to this amber, above it red
};

inline constexpr int kDeltaEBarChartWidth = 720;
inline constexpr int kDeltaEBarChartHeight = 350;

// The bars left to right over a scale that holds the tallest bar and the max limit, the two
// limits as dashed lines, `caption` above the plot and the group names under it.
QImage RenderDeltaEBarChart(std::span<const DeltaEBar> bars, const DeltaEBarLimits& limits,
                            std::string_view caption, int width = kDeltaEBarChartWidth,
                            int height = kDeltaEBarChartHeight);

}  // namespace tintra
