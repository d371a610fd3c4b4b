// The point files of `tintra-cli graph`: "x y Y" lines for the charts, "level Y" lines for the
// gamma views.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra::cli {

// A point file is read whole, and may be no larger than this.
inline constexpr std::size_t kPointFileMaxBytes = 1 << 20;

enum class PointKind { Chart, Gamma };

struct PointFileRead {
  std::vector<double> first;   // x, or the level
  std::vector<double> second;  // y, or the luminance
  // What is wrong with the first bad line ("3: expected ..."); when set, no points are taken.
  std::optional<std::string> problem;
};

// The points of `text`; blank lines and lines starting with '#' are skipped, lines end in LF or
// CR LF.
PointFileRead ReadPointFile(std::string_view text, PointKind kind);

}  // namespace tintra::cli
