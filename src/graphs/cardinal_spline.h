// Cardinal splines through a list of points, as the cubic Bézier segments that draw them.
#pragma once

#include <span>
#include <vector>

namespace tintra {

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

struct BezierSegment {
  PlanePoint start;
  PlanePoint control1;
  PlanePoint control2;
  PlanePoint end;
};

// Default tension of a drawn curve (0.5 is the Catmull-Rom spline); 0 gives straight lines.
inline constexpr double kDefaultSplineTension = 0.5;

// One segment per pair of neighbours. The curve passes through every point with the tangent
// tension·(P[i+1] − P[i−1]), so segment i has the control points P[i] + tension/3·(P[i+1] − P[i−1])
// and P[i+1] − tension/3·(P[i+2] − P[i]); the end points stand in for their missing neighbours.
// Fewer than two points give no segment.
std::vector<BezierSegment> CardinalSplineSegments(std::span<const PlanePoint> points,
                                                  double tension);

}  // namespace tintra
