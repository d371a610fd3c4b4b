// Where the chromaticity charts put things: the locus temperatures, triangles and labels.
#include "graphs/chart_geometry.h"

#include "color/planckian_table.h"
#include "graphs/cgraph.h"

namespace tintra {
namespace {

// x, y of red, green and blue of each set (0 Native … 6 BT.2020).
constexpr std::array<std::array<Chromaticity, 3>, kGraphSetCount> kTriangles{{
    {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}},       // Native: BT.709
    {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}},       // BT.709
    {{{0.63, 0.34}, {0.31, 0.595}, {0.15, 0.07}}},      // SMPTE-C
    {{{0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}}},       // EBU
    {{{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}}},       // NTSC
    {{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}}},      // D-Cinema
    {{{0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}}},  // BT.2020
}};

constexpr std::array<std::string_view, 14> kLabels = {
    "Black",   "White", "White", "Red",   "Green", "Blue",  "Yellow",
    "Magenta", "Cyan",  "3200K", "5400K", "6500K", "9300K", "11000K"};
constexpr int kTemperatureLabelOffset = 9;
constexpr std::string_view kDroppedLabel = "11000K";
constexpr int kLabelDrop = 5;

}  // namespace

Chromaticity ChartLocusChromaticity(std::int32_t kelvin) {
  const std::int64_t row = (kelvin / 10) * 10 - kPlanckianFirstKelvin;
  const PlanckianRow& r = PlanckianTable[static_cast<std::size_t>(row)];
  return {r.x, r.y};
}

const std::array<Chromaticity, 3>& GamutTriangle(int set) {
  return kTriangles[set >= 1 && set < kGraphSetCount ? static_cast<std::size_t>(set) : 0];
}

std::string_view ChartPointLabel(int i, std::uint32_t info) {
  if (i < 0 || (info & kVerificationPoints)) return {};
  int index = i;
  if (!(info & kColorPatchPoints) && i < kTemperatureLabelOffset) index += kTemperatureLabelOffset;
  return index < static_cast<int>(kLabels.size()) ? kLabels[static_cast<std::size_t>(index)]
                                                  : std::string_view{};
}

int ChartLabelDrop(std::string_view label) {
  return label == kDroppedLabel ? kLabelDrop : 0;
}

}  // namespace tintra
