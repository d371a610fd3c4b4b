// Cardinal splines through a list of points, as the cubic Bézier segments that draw them.
#include "graphs/cardinal_spline.h"

namespace tintra {

std::vector<BezierSegment> CardinalSplineSegments(std::span<const PlanePoint> points,
                                                  double tension) {
  std::vector<BezierSegment> segments;
  if (points.size() < 2) return segments;
  const std::size_t last = points.size() - 1;
  const double k = tension / 3.0;
  segments.reserve(last);
  for (std::size_t i = 0; i < last; ++i) {
    const PlanePoint& before = points[i == 0 ? 0 : i - 1];
    const PlanePoint& from = points[i];
    const PlanePoint& to = points[i + 1];
    const PlanePoint& after = points[i + 1 == last ? last : i + 2];
    segments.push_back({from,
                        {from.x + k * (to.x - before.x), from.y + k * (to.y - before.y)},
                        {to.x - k * (after.x - from.x), to.y - k * (after.y - from.y)},
                        to});
  }
  return segments;
}

}  // namespace tintra
