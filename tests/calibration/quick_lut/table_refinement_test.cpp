#include "calibration/quick_lut/table_refinement.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "calibration/quick_lut/hdr_refinement_patches.h"
#include "calibration/quick_lut/hdr_table.h"
#include "calibration/quick_lut/lut_inversion.h"
#include "calibration/quick_lut/synthetic_panel.h"

namespace tintra {
namespace {

using Meter = std::function<PanelXyz(const std::array<int, 3>& drawn)>;

using Patches = std::vector<std::array<int, 3>>;

std::vector<RefinementReading> measureThrough(const Lut3d& table, const Meter& meter,
                                              const Patches& patches = RefinementPatches()) {
  std::vector<RefinementReading> readings;
  for (const auto& code : patches) {
    const auto drawn = DrawnCodes(table, code);
    readings.push_back({code, drawn, meter(drawn)});
  }
  return readings;
}

// Passes as the procedure runs them: measure, and measure the next table while there is one.
RefinementPasses refine(const Lut3d& table, const Meter& meter, const TableTarget& target,
                        const Patches& patches = RefinementPatches()) {
  RefinementPasses passes(table);
  while (passes.measured(measureThrough(passes.current(), meter, patches), target)) {
  }
  return passes;
}

Lut3d exactTable(const SyntheticPanel& panel, const TableTarget& target) {
  PanelModelFit fit = PanelModel::Fit(panel.read());
  EXPECT_TRUE(fit.model) << fit.problem;
  const QuickLutTable computed = ComputeQuickLut(*fit.model, target);
  Lut3d lut{kCubeSize, {}};
  for (const CubeEntry& e : computed.entries)
    lut.entries.push_back({e[0] / 255, e[1] / 255, e[2] / 255});
  return lut;
}

// The synthetic panel at a lower backlight: its white just above the 120 cd/m² aimed at.
SyntheticPanel dimmed(double scale) {
  SyntheticPanel panel;
  for (PanelXyz& primary : panel.primaries)
    for (double& v : primary) v *= scale;
  for (double& v : panel.black) v *= scale;
  return panel;
}

TEST(RefinementPatches, SixtyAtMostWithTwentyGreyLevels) {
  const auto patches = RefinementPatches();
  EXPECT_LE(static_cast<int>(patches.size()), kRefinementPatchLimit);
  EXPECT_EQ(std::set(patches.begin(), patches.end()).size(), patches.size());
  const auto greys = std::count_if(patches.begin(), patches.end(),
                                   [](const auto& p) { return p[0] == p[1] && p[1] == p[2]; });
  EXPECT_EQ(greys, 21);  // black and 20 levels
}

// A target and the patches a table for it is refined on.
struct Aim {
  TableTarget target;
  Patches patches;
};

struct PlantedCase {
  const char* name;
  SyntheticPanel panel;
  // The aim on that panel (an HDR one needs the panel's range).
  std::function<Aim(const SyntheticPanel&)> aim;
  double plantedAbove;  // the planted table's mean difference is at least this
  double keptWithin;    // the table kept comes this near to the exact table's mean
};

class PlantedResidual : public ::testing::TestWithParam<PlantedCase> {};

// A tint planted in the table (red up by a few codes, blue down by a few per cent) is found
// from the readings and taken out within the passes, down to near what the exact table gives.
TEST_P(PlantedResidual, IsTakenOutWithinThePasses) {
  const PlantedCase& c = GetParam();
  const auto [target, patches] = c.aim(c.panel);
  const Lut3d exact = exactTable(c.panel, target);
  Lut3d planted = exact;
  for (Rgb& e : planted.entries) {
    e[0] = std::min(1.0, e[0] + 3.0 / 255);
    e[2] *= 0.97;
  }
  const Meter meter = [&](const std::array<int, 3>& d) {
    return c.panel.xyz({double(d[0]), double(d[1]), double(d[2])});
  };
  const double floor = MeanDeltaE(measureThrough(exact, meter, patches), target);
  const RefinementPasses passes = refine(planted, meter, target, patches);
  ASSERT_GE(passes.means().size(), 2u);
  EXPECT_GT(passes.means().front(), c.plantedAbove);
  const double kept = passes.means()[static_cast<std::size_t>(passes.bestPass())];
  EXPECT_LT(kept, floor + c.keptWithin) << "floor " << floor;
  EXPECT_LT(MeanDeltaE(measureThrough(passes.best(), meter, patches), target),
            floor + c.keptWithin);
}

Aim hdrAim(HdrTransfer transfer, const SyntheticPanel& panel) {
  const PanelModelFit fit = PanelModel::Fit(panel.read());
  EXPECT_TRUE(fit.model) << fit.problem;
  const HdrIntent intent{transfer, MasteringGamut::P3D65, 1000.0, ModelledRange(*fit.model)};
  return {HdrTableTarget(intent), HdrRefinementPatches(HdrTargets(intent))};
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PlantedResidual,
    ::testing::Values(
        PlantedCase{
            "BT709_at_120", dimmed(0.5),
            [](const SyntheticPanel&) {
              return Aim{StandardTableTarget(ColorStandard::Bt709, 120), RefinementPatches()};
            },
            1.0, 0.15},
        PlantedCase{"PQ_on_1200", HdrPanel(1200.0),
                    [](const SyntheticPanel& p) { return hdrAim(HdrTransfer::Pq, p); }, 1.0, 0.3},
        PlantedCase{"HLG_on_1200", HdrPanel(1200.0),
                    [](const SyntheticPanel& p) { return hdrAim(HdrTransfer::Hlg, p); }, 1.0, 0.3}),
    [](const auto& test) { return std::string(test.param.name); });

// A panel that does not follow its codes: the second pass is no better, so the refinement stops
// there and keeps the table it was given.
TEST(TableRefinement, StopsWhenItCannotImproveAndKeepsTheBest) {
  const TableTarget target = StandardTableTarget(ColorStandard::Bt709, 120);
  const Lut3d table = exactTable(SyntheticPanel{}, target);
  const Meter stuck = [](const std::array<int, 3>&) { return PanelXyz{50.0, 60.0, 40.0}; };
  const RefinementPasses passes = refine(table, stuck, target);
  EXPECT_EQ(passes.means().size(), 2u);
  EXPECT_EQ(passes.bestPass(), 0);
  EXPECT_TRUE(passes.lastIsWorse());
  EXPECT_EQ(passes.best().entries, table.entries);
}

}  // namespace
}  // namespace tintra
