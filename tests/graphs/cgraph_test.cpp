/*
 * These tests cover CGraph's per-set stores. FeedGammaPoints puts level and luminance pairs in a
 * set's gamma slots, switches to GammaLv, notifies observers once and fits a power law.
 * FeedChartPoints puts x and y from kXySlots on and records the point count ORed with a kind flag;
 * u'v' values appear in kUvSlots only when a CieUv paint derives them. Feeds are capped,
 * out-of-range sets are ignored, and ClearData empties every set.
 */
#include "graphs/cgraph.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tintra {
namespace {

// A grey ramp at levels 0, 17, …, 255 on a pure 2.4 power law, 100 cd/m² at full scale.
struct Ramp {
  std::vector<double> levels;
  std::vector<double> luminances;
};
// Point n has level 17·n, so 16 points run from 0 to 255, where the luminance is 100.
Ramp ramp(int points) {
  Ramp r;
  for (int n = 0; n < points; ++n) {
    r.levels.push_back(17.0 * n);
    r.luminances.push_back(100.0 * std::pow(17.0 * n / 255.0, 2.4));
  }
  return r;
}

TEST(CGraph, GammaFeedIsStoredInItsSetAndFitted) {
  CGraph graph(1021);
  graph.setSelectedSet(3);
  int paints = 0;
  // The observer counts change notifications, so a feed that repainted twice would show as 2.
  graph.observe([&paints](Change) { ++paints; });
  const Ramp r = ramp(16);
  graph.FeedGammaPoints(3, r.levels, r.luminances);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(graph.newData());
  EXPECT_EQ(graph.mode(), GraphMode::GammaLv);
  EXPECT_EQ(graph.gammaPointCount(3), 16);
  EXPECT_EQ(graph.gammaPointCount(0), 0);
  EXPECT_DOUBLE_EQ(graph.firstStore(3, 15), 255.0);
  // At slot 15 the first store holds the level and the second the luminance.
  EXPECT_DOUBLE_EQ(graph.secondStore(3, 15), 100.0);
  ASSERT_TRUE(graph.gammaFit());
  EXPECT_NEAR(graph.gammaFit()->gamma, 2.4, 1e-9);
  // The fit is luminance = scale · level^gamma, so the scale is 100 / 255^2.4.
  EXPECT_NEAR(graph.gammaFit()->scale, 100.0 / std::pow(255.0, 2.4), 1e-12);
}

TEST(CGraph, TooFewPointsLeaveNoFitButKeepTheLastAmplitudeAt22) {
  CGraph graph(1021);
  const Ramp full = ramp(16);
  graph.FeedGammaPoints(0, full.levels, full.luminances);
  const double amplitude22 = graph.fitAmplitude22();
  const Ramp few = ramp(6);
  graph.FeedGammaPoints(0, few.levels, few.luminances);
  // Six points are too few to fit: the fit is dropped, but the amplitude at 2.2 keeps its value
  // from the 16-point feed.
  EXPECT_FALSE(graph.FitGamma());
  EXPECT_FALSE(graph.gammaFit());
  EXPECT_EQ(graph.fitAmplitude22(), amplitude22);
}

TEST(CGraph, GammaRangesWithTheEmptyRangeRule) {
  CGraph graph(1021);
  graph.setMode(GraphMode::GammaNormalized);
  // With no data the range would run from 0 to 0, which the rule widens to 0 to 1.
  graph.Paint();  // point 15 never measured: 0…0 becomes 0…1
  EXPECT_EQ(graph.gammaRange().yMin, 0.0);
  EXPECT_EQ(graph.gammaRange().yMax, 1.0);
  const Ramp r = ramp(16);
  graph.FeedGammaPoints(0, r.levels, r.luminances);
  graph.setMode(GraphMode::GammaNormalized);
  graph.Paint();
  EXPECT_DOUBLE_EQ(graph.gammaRange().yMax, 100.0);
  graph.setMode(GraphMode::GammaLv);
  graph.Paint();
  EXPECT_EQ(graph.gammaRange().xMax, 255.0);
  // With a 100 cd/m² peak, the GammaLv axis runs up to 130.
  EXPECT_EQ(graph.gammaRange().yMax, 130.0);
}

TEST(CGraph, ChartFeedThenUvViewDerivesUvFromTheStoredXy) {
  CGraph graph(1021);
  const std::array xs = {0.64, 0.30};
  const std::array ys = {0.33, 0.60};
  graph.FeedChartPoints(0, xs, ys, kColorPatchPoints);
  EXPECT_EQ(graph.mode(), GraphMode::CieXy);
  // The info word ORs the point count, 2, with the kind flag.
  EXPECT_EQ(graph.chartPointInfo(0), 2u | kColorPatchPoints);
  // The second point is in slot kXySlots + 1: chart points are stored from kXySlots on.
  EXPECT_DOUBLE_EQ(graph.firstStore(0, kXySlots + 1), 0.30);
  EXPECT_EQ(graph.firstStore(0, kUvSlots), 0.0);  // derived only by a u'v' paint
  graph.setMode(GraphMode::CieUv);
  graph.Paint();
  // u' = 4x/(−2x + 12y + 3) = 2.56/5.68 ≈ 0.4507 and v' = 9y/5.68 = 2.97/5.68 ≈ 0.5229 for (0.64,
  // 0.33).
  EXPECT_NEAR(graph.firstStore(0, kUvSlots), 0.4507, 1e-4);
  EXPECT_NEAR(graph.secondStore(0, kUvSlots), 0.5229, 1e-4);
  // The gamma slots were never touched by the chart feed.
  EXPECT_EQ(graph.firstStore(0, 0), 0.0);
  EXPECT_EQ(graph.gammaPointCount(0), 0);
}

TEST(CGraph, FeedsAreCappedAndBadSetsIgnored) {
  CGraph graph(1021);
  const std::vector<double> many(400, 0.3);
  // 400 points are offered, but the count stops at kMaxChartPoints.
  graph.FeedChartPoints(1, many, many, 0);
  EXPECT_EQ(graph.chartPointCount(1), kMaxChartPoints);
  // The gamma count follows the shorter list: 400 levels with 10 luminances store 10 points.
  graph.FeedGammaPoints(2, many, std::vector<double>(10, 1.0));
  EXPECT_EQ(graph.gammaPointCount(2), 10);
  // Feeds to set 7 and to set −1 leave nothing behind, as the checks below show.
  graph.FeedGammaPoints(7, many, many);
  graph.FeedChartPoints(-1, many, many, 0);
  EXPECT_EQ(graph.gammaPointCount(7), 0);
  EXPECT_EQ(graph.firstStore(7, 0), 0.0);
  graph.setSelectedSet(9);
  // An out-of-range selection leaves set 0 selected.
  EXPECT_EQ(graph.selectedSet(), 0);
}

TEST(CGraph, ClearEmptiesEverySet) {
  CGraph graph(1021);
  const Ramp r = ramp(16);
  for (int set = 0; set < kGraphSetCount; ++set) {
    graph.FeedGammaPoints(set, r.levels, r.luminances);
    graph.FeedChartPoints(set, r.levels, r.luminances, kColorTemperaturePoints);
  }
  graph.ClearData();
  for (int set = 0; set < kGraphSetCount; ++set) {
    EXPECT_EQ(graph.gammaPointCount(set), 0);
    EXPECT_EQ(graph.chartPointInfo(set), 0u);
    // Clearing zeroes the stored values as well as the counts, as slot 15 and the first chart slot
    // show.
    EXPECT_EQ(graph.secondStore(set, 15), 0.0);
    EXPECT_EQ(graph.firstStore(set, kXySlots), 0.0);
  }
}

}  // namespace
}  // namespace tintra
