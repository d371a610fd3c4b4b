// The uniformity measurement's 3×3 map: one cell per probe position, coloured by how far it lies
// from the centre against the tolerances, with its values written in.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>

namespace tintra {

// A probe position's result at one grey level, against the centre.
struct UniformityMapCell {
  bool measured = false;
  double luminance = 0.0;           // cd/m²
  double luminanceDeviation = 0.0;  // per cent of the centre
  double deltaUv = 0.0;
  double deltaE2000 = 0.0;
  bool pass = true;
};

struct UniformityMap {
  int levelPercent = 100;
  double maxDeltaE2000 = 4.0;
  double maxLuminanceDeviation = 10.0;  // per cent
  // By probe position: 0 centre, 1 left middle, 2 left top, 3 centre top, 4 right top,
  // 5 right middle, 6 right bottom, 7 centre bottom, 8 left bottom.
  std::array<UniformityMapCell, 9> cells;
};

void PaintUniformityMap(const UniformityMap& map, QPainter& painter, const QRect& clientRect);
QImage RenderUniformityMap(const UniformityMap& map, int width = 480, int height = 400);

}  // namespace tintra
