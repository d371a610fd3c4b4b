// How many points a graph's data set holds, apart from the graph itself so that readers of point
// files need no painting classes.
#pragma once

namespace tintra {

inline constexpr int kMaxGammaPoints = 256;  // one per video level
inline constexpr int kMaxChartPoints = 255;

}  // namespace tintra
