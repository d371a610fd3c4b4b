// Nodes of the Planckian locus in CIE 1960 uv, with the Hermite tangents the locus search uses.
#include "color/locus_node_table.h"

#include "color/chromaticity.h"
#include "color/locus_node_chromaticities.h"

namespace tintra {
namespace {

constexpr bool strictlyRising(const std::array<std::int64_t, kLocusNodeCount>& temperatures) {
  for (std::size_t i = 1; i < temperatures.size(); ++i) {
    if (temperatures[i] <= temperatures[i - 1]) return false;
  }
  return true;
}
static_assert(strictlyRising(LocusNodeTemperatures()));

constexpr std::array<LocusNode, kLocusNodeCount> buildLocusNodeTable() {
  const auto temperatures = LocusNodeTemperatures();
  const auto& chromaticities = generated::kLocusNodeChromaticities;
  constexpr std::size_t kLast = kLocusNodeCount - 1;

  std::array<LocusNode, kLocusNodeCount> nodes{};
  for (std::size_t i = 0; i <= kLast; ++i) {
    const UcsCoordinates ucs = ChromaticityToUcs(chromaticities[i]);
    nodes[i] = {static_cast<double>(temperatures[i]),
                chromaticities[i].x,
                chromaticities[i].y,
                ucs.u,
                ucs.v,
                0.0,
                0.0,
                0.0};
  }
  // Tangent: (q[i+1] − q[i−1]) / 2 inside, q[1] − q[0] and q[last] − q[last−1] at the ends.
  for (std::size_t i = 0; i <= kLast; ++i) {
    const std::size_t before = i == 0 ? 0 : i - 1;
    const std::size_t after = i == kLast ? kLast : i + 1;
    const int divisor = (i == 0 || i == kLast) ? 1 : 2;
    nodes[i].dT = static_cast<double>((temperatures[after] - temperatures[before]) / divisor);
    nodes[i].du = (nodes[after].u - nodes[before].u) / divisor;
    nodes[i].dv = (nodes[after].v - nodes[before].v) / divisor;
  }
  return nodes;
}

}  // namespace

constinit const std::array<LocusNode, kLocusNodeCount> LocusNodeTable = buildLocusNodeTable();

}  // namespace tintra
