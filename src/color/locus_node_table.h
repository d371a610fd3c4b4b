// Nodes of the Planckian locus in CIE 1960 uv, with the Hermite tangents the locus search uses.
#pragma once

#include <array>

#include "color/locus_node_schedule.h"

namespace tintra {

// One node: temperature (K), its Planckian CIE 1931 x, y, its CIE 1960 u, v, and the tangent
// (dT, du, dv) per node step: a central difference over the two neighbours, one-sided at the ends,
// with dT halved by truncating integer division.
struct LocusNode {
  double T;
  double x;
  double y;
  double u;
  double v;
  double dT;
  double du;
  double dv;
};

// Nodes in order of rising temperature, 1000 K to 10⁹ K (see LocusNodeTemperatures()).
extern const std::array<LocusNode, kLocusNodeCount> LocusNodeTable;

}  // namespace tintra
