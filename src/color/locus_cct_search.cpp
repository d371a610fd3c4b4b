// Correlated colour temperature and Δuv by searching a Hermite spline of the Planckian locus.
#include "color/locus_cct_search.h"

#include <cmath>

#include "color/locus_node_table.h"

namespace tintra {
namespace {

constexpr double kNoDistance = 10.0;  // larger than any distance in the uv plane
constexpr int kBisections = 20;

int signOf(double value) {
  return (value > 0.0) - (value < 0.0);
}

// One spline segment between two nodes. The node tangents are per node step; they are scaled so
// that their temperature component equals the segment's span, which makes the curve follow the
// locus on the short 1 K segments next to 6500 K and 6510 K as well as on the even runs.
class Segment {
 public:
  Segment(const LocusNode& a, const LocusNode& b) : a_(a), b_(b) {
    const double span = b.T - a.T;
    scaleA_ = span / a.dT;
    scaleB_ = span / b.dT;
  }

  // Cubic Hermite: p(s) = h00·P0 + h10·M0 + h01·P1 + h11·M1.
  double u(double s) const { return hermite(s, a_.u, a_.du * scaleA_, b_.u, b_.du * scaleB_); }
  double v(double s) const { return hermite(s, a_.v, a_.dv * scaleA_, b_.v, b_.dv * scaleB_); }
  double T(double s) const { return hermite(s, a_.T, a_.dT * scaleA_, b_.T, b_.dT * scaleB_); }

  // p'(s) = (6s² − 6s)·(P0 − P1) + (3s² − 4s + 1)·M0 + (3s² − 2s)·M1.
  double du(double s) const { return slope(s, a_.u, a_.du * scaleA_, b_.u, b_.du * scaleB_); }
  double dv(double s) const { return slope(s, a_.v, a_.dv * scaleA_, b_.v, b_.dv * scaleB_); }

  // The offset of (U, V) from p(s) projected on the curve's direction: 0 at the foot point.
  double projection(double U, double V, double s) const {
    return (U - u(s)) * du(s) + (V - v(s)) * dv(s);
  }

 private:
  static double hermite(double s, double p0, double m0, double p1, double m1) {
    const double s2 = s * s;
    const double s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * m1;
  }
  static double slope(double s, double p0, double m0, double p1, double m1) {
    const double s2 = s * s;
    return (6 * s2 - 6 * s) * (p0 - p1) + (3 * s2 - 4 * s + 1) * m0 + (3 * s2 - 2 * s) * m1;
  }

  const LocusNode& a_;
  const LocusNode& b_;
  double scaleA_;
  double scaleB_;
};

// The foot point on a segment whose projection changes sign: plain bisection.
double footParameter(const Segment& segment, double U, double V, int signAtStart) {
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < kBisections; ++i) {
    const double mid = (lo + hi) / 2.0;
    if (signOf(segment.projection(U, V, mid)) == signAtStart) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2.0;
}

// The sign of the projection at a node, shared by the segments on either side: the segment
// tangents are the node's tangent times a positive factor, so they do not change it.
int projectionSignAtNode(const LocusNode& node, double U, double V) {
  return signOf((U - node.u) * node.du + (V - node.v) * node.dv);
}

}  // namespace

// Nearest point of the spline: on each segment the projection of the point's offset on the curve's
// direction changes sign across the foot point. The nearest foot point over all segments gives
// the temperature; the side of the curve gives the sign of Δuv.
LocusCct LocusCctSearch(double u, double v, double limit) {
  double best = kNoDistance;
  double kelvin = 0.0;
  int signAtStart = projectionSignAtNode(LocusNodeTable[0], u, v);
  for (std::size_t i = 0; i + 1 < LocusNodeTable.size(); ++i) {
    const int signAtEnd = projectionSignAtNode(LocusNodeTable[i + 1], u, v);
    if (signAtStart != signAtEnd) {
      const Segment segment(LocusNodeTable[i], LocusNodeTable[i + 1]);
      const double s = footParameter(segment, u, v, signAtStart);
      const double offsetU = u - segment.u(s);
      const double offsetV = v - segment.v(s);
      const double distance = std::sqrt(offsetU * offsetU + offsetV * offsetV);
      if (distance < std::abs(best)) {
        kelvin = segment.T(s);
        const bool belowLocus = segment.dv(s) * offsetU - segment.du(s) * offsetV < 0.0;
        best = belowLocus ? -distance : distance;
      }
    }
    signAtStart = signAtEnd;
  }
  if (std::abs(best) <= limit) return {kelvin, best, true};
  return {};
}

}  // namespace tintra
