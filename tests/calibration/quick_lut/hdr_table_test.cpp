// HDR tables made for a synthetic panel: nodes show their targets, the grey axis rises, the file
// name says what the table is.
#include "calibration/quick_lut/hdr_table.h"
#include "calibration/quick_lut/lut_inversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "calibration/color_space_lut.h"
#include "calibration/quick_lut/synthetic_panel.h"
#include "color/hdr_transfer.h"
#include "color/ictcp.h"

namespace tintra {
namespace {

Ictcp ictcpOf(const PanelXyz& xyz) {
  return IctcpFromXyz({xyz[0], xyz[1], xyz[2]});
}

struct HdrTableCase {
  const char* name;
  HdrTransfer transfer;
  double panelPeak;
  // ΔE ITP of the nodes of 1 cd/m² and more that the panel reaches, shown on the true panel.
  double meanLimit;
  double maxLimit;
};

class HdrTableTest : public ::testing::TestWithParam<HdrTableCase> {};

// Every node whose target the panel can show comes out on the true panel at its target.
TEST_P(HdrTableTest, ReachableNodesShowTheirTargets) {
  const HdrTableCase& c = GetParam();
  const SyntheticPanel panel = HdrPanel(c.panelPeak);
  PanelModelFit fit = PanelModel::Fit(panel.read());
  ASSERT_TRUE(fit.model) << fit.problem;
  const PanelModel& model = *fit.model;
  const LuminanceRange range = ModelledRange(model);
  EXPECT_NEAR(range.peak, c.panelPeak, 0.01 * c.panelPeak);
  const HdrIntent intent{c.transfer, MasteringGamut::P3D65, 1000.0, range};
  const HdrTargets targets(intent);
  const QuickLutTable table = ComputeQuickLut(model, HdrTableTarget(intent));
  double sum = 0.0, worst = 0.0, worstDark = 0.0;
  int reached = 0;
  for (int b = 0; b < kCubeSize; ++b)
    for (int g = 0; g < kCubeSize; ++g)
      for (int r = 0; r < kCubeSize; ++r) {
        const Tristimulus t = targets.targetXyz({r / 16.0, g / 16.0, b / 16.0});
        const PanelXyz target{t.X, t.Y, t.Z};
        const auto& entry = table.entries[static_cast<std::size_t>(NodeNumber(r, g, b))];
        for (double v : entry) ASSERT_TRUE(v >= 0.0 && v <= 255.0);
        const PanelXyz shown = panel.xyz({entry[0], entry[1], entry[2]});
        const double miss = DeltaEItp(ictcpOf(model.xyzOfCode(entry)), ictcpOf(target));
        if (miss > 0.05) continue;  // beyond the panel: the nearest colour
        const double error = DeltaEItp(ictcpOf(shown), ictcpOf(target));
        // Below 1 cd/m² one panel code step costs 5–10 ΔE ITP: the model's small errors there
        // stay far under it and are held to that alone.
        if (target[1] < 1.0) {
          worstDark = std::max(worstDark, error);
          continue;
        }
        sum += error;
        worst = std::max(worst, error);
        ++reached;
      }
  EXPECT_GT(reached, kCubeEntries / 10);
  EXPECT_LT(sum / reached, c.meanLimit);
  EXPECT_LT(worst, c.maxLimit);
  EXPECT_LT(worstDark, 5.0);
  // The grey axis rises in every channel.
  for (int i = 1; i < kCubeSize; ++i) {
    const auto& below = table.entries[static_cast<std::size_t>(NodeNumber(i - 1, i - 1, i - 1))];
    const auto& node = table.entries[static_cast<std::size_t>(NodeNumber(i, i, i))];
    for (std::size_t ch = 0; ch < 3; ++ch) EXPECT_GE(node[ch], below[ch]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SyntheticHdrPanels, HdrTableTest,
    ::testing::Values(HdrTableCase{"PQ_on_1200", HdrTransfer::Pq, 1200.0, 0.1, 2.5},
                      HdrTableCase{"PQ_rolled_off_to_600", HdrTransfer::Pq, 600.0, 0.1, 2.5},
                      HdrTableCase{"HLG_on_1200", HdrTransfer::Hlg, 1200.0, 0.1, 2.5}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HdrTable, FileNamesSayWhatTheTableIs) {
  const struct {
    HdrIntent intent;
    const char* name;
  } rows[] = {
      {{HdrTransfer::Pq, MasteringGamut::P3D65, 1000.0, {}}, "BT2100_PQ_P3D65_1000.cube"},
      {{HdrTransfer::Hlg, MasteringGamut::Bt2020, 1000.0, {}}, "BT2100_HLG_BT2020_1000.cube"},
      {{HdrTransfer::Pq, MasteringGamut::Bt2020, 4000.0, {}}, "BT2100_PQ_BT2020_4000.cube"},
  };
  for (const auto& row : rows) EXPECT_EQ(HdrTableFileName(row.intent), row.name);
}

}  // namespace
}  // namespace tintra
