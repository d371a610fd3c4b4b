#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

#include "color/chromaticity.h"
#include "graphs/cgraph.h"
#include "graphs/chart_background.h"
#include "graphs/chart_geometry.h"
#include "graphs/graph_renderer.h"
#include "pixels.h"

namespace tintra {
namespace {

using test::differingArea;
using test::distance;

QImage chart(CGraph& graph, GraphMode mode) {
  graph.setMode(mode);
  graph.Paint();
  return RenderChart(graph);
}

TEST(ChartBackground, SizesAndGridLinesFollowTheMappings) {
  const QImage& xy = XyChartBackground();
  const QImage& uv = UvChartBackground();
  EXPECT_EQ(xy.size(), QSize(482, 531));
  EXPECT_EQ(uv.size(), QSize(512, 512));
  // Grid lines in the grey outside the locus: x 0.8 on column 469, y 0.9 on row 7 (xy);
  // u' 0.6 on column 486 (25 + 0.6 · 768.33) and v' 0.6 on row 25 (uv).
  struct Line {
    const QImage* image;
    QPoint at;
    QPoint step;  // to a neighbour off the line
  };
  const Line lines[] = {{&xy, {469, 300}, {1, 0}},
                        {&xy, {300, 7}, {0, 1}},
                        {&xy, {200, 7}, {0, 1}},
                        {&uv, {486, 300}, {1, 0}},
                        {&uv, {100, 25}, {0, 1}}};
  for (const Line& l : lines) {
    const QRgb on = l.image->pixel(l.at);
    EXPECT_GT(distance(on, l.image->pixel(l.at + l.step)), 30) << l.at.x() << "," << l.at.y();
    EXPECT_GT(distance(on, l.image->pixel(l.at - l.step)), 30) << l.at.x() << "," << l.at.y();
  }
  // The axes cross at the origins.
  EXPECT_EQ(xy.pixel(39, 300), qRgb(0, 0, 0));
  EXPECT_EQ(xy.pixel(300, 491), qRgb(0, 0, 0));
  EXPECT_EQ(uv.pixel(25, 300), qRgb(0, 0, 0));
  EXPECT_EQ(uv.pixel(300, 486), qRgb(0, 0, 0));
}

// Each wavelength number stands inside its chart, clear of the axis numbers and captions and of
// the other numbers, and its ink lies in its box (the violet end's "380" once ran into "0.2",
// the u'v' chart's "520" into "v'").
TEST(ChartBackground, WavelengthNumbersKeepClearOfTheAxisTexts) {
  struct Chart {
    const QImage& image;
    const ChartTexts& texts;
    std::size_t marks;
  };
  const Chart charts[] = {{XyChartBackground(), XyChartTexts(), 18},
                          {UvChartBackground(), UvChartTexts(), 13}};
  const auto ink = [](QRgb c) { return qGray(c) < 25; };
  for (const Chart& chart : charts) {
    const auto& numbers = chart.texts.wavelengths;
    ASSERT_EQ(numbers.size(), chart.marks);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_TRUE(chart.image.rect().contains(numbers[i])) << i;
      EXPECT_TRUE(test::anyPixel(chart.image, numbers[i], ink)) << i;
      for (const QRect& axis : chart.texts.axes) EXPECT_FALSE(numbers[i].intersects(axis)) << i;
      for (std::size_t j = i + 1; j < numbers.size(); ++j)
        EXPECT_FALSE(numbers[i].intersects(numbers[j])) << i << " " << j;
    }
  }
}

TEST(ChartBackground, LocusIsFilledWithTheVisibleColours) {
  const QImage& xy = XyChartBackground();
  const auto at = [&xy](double x, double y) {
    const PlanePoint p = kXyChart.toPixel(x, y);
    return xy.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const QRgb green = at(0.2, 0.7);
  const QRgb red = at(0.62, 0.33);
  const QRgb blue = at(0.16, 0.05);
  const QRgb white = at(0.3127, 0.329);
  EXPECT_GT(qGreen(green), qRed(green) + 100);
  EXPECT_GT(qRed(red), qGreen(red) + 100);
  EXPECT_GT(qBlue(blue), qGreen(blue) + 100);
  EXPECT_GT(qRed(white), 200);
  EXPECT_GT(qGreen(white), 200);
  EXPECT_GT(qBlue(white), 200);
  // Outside the horseshoe the background stays grey.
  const QRgb outside = at(0.7, 0.7);
  EXPECT_EQ(qRed(outside), qGreen(outside));
  EXPECT_EQ(qGreen(outside), qBlue(outside));
}

TEST(ChartRendering, PlanckianLocusIsDrawnThroughItsTwentyTemperatures) {
  EXPECT_EQ(ChartLocusTemperatures(),
            (std::array<std::int32_t, 20>{1000,  1208,  1440,  1712,  2040,  2440, 2928,
                                          3520,  4232,  5080,  6080,  7248,  8600, 10152,
                                          11920, 13920, 16168, 18680, 21472, 24560}));
  CGraph graph(1021);
  for (GraphMode mode : {GraphMode::CieXy, GraphMode::CieUv}) {
    const QImage drawn = chart(graph, mode);
    const QImage& background = mode == GraphMode::CieXy ? XyChartBackground() : UvChartBackground();
    const ChartGeometry& g = mode == GraphMode::CieXy ? kXyChart : kUvChart;
    for (std::int32_t kelvin : ChartLocusTemperatures()) {
      const Chromaticity c = ChartLocusChromaticity(kelvin);
      const UcsCoordinates ucs = ChromaticityToUcs(c);
      const PlanePoint p =
          mode == GraphMode::CieXy ? g.toPixel(c.x, c.y) : g.toPixel(ucs.u, ucs.vPrime);
      const QPoint pixel(static_cast<int>(p.x), static_cast<int>(p.y));
      // The pale line runs over each point.
      const QRgb on = drawn.pixel(pixel);
      EXPECT_NE(on, background.pixel(pixel)) << kelvin;
      EXPECT_GT(qRed(on) + qGreen(on) + qBlue(on), 3 * 180) << kelvin;
    }
  }
}

TEST(ChartRendering, GamutTriangleVerticesOnBothCharts) {
  for (int set = 0; set < kGraphSetCount; ++set) {
    for (GraphMode mode : {GraphMode::CieXy, GraphMode::CieUv}) {
      CGraph graph(1021);
      graph.setSelectedSet(set);
      const QImage without = chart(graph, mode);
      graph.setShowGamut(true);
      const QImage with = chart(graph, mode);
      const ChartGeometry& g = mode == GraphMode::CieXy ? kXyChart : kUvChart;
      QRect expected;
      for (const Chromaticity& c : GamutTriangle(set)) {
        const UcsCoordinates ucs = ChromaticityToUcs(c);
        const PlanePoint p =
            mode == GraphMode::CieXy ? g.toPixel(c.x, c.y) : g.toPixel(ucs.u, ucs.vPrime);
        expected |=
            QRect(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), 1, 1);
      }
      // The triangle's pen (2 or 3 pixels) spans exactly the vertices' box.
      const QRect drawn = differingArea(without, with);
      const int pen = mode == GraphMode::CieXy ? 2 : 3;
      EXPECT_LE(std::abs(drawn.left() - expected.left()), pen) << set;
      EXPECT_LE(std::abs(drawn.right() - expected.right()), pen) << set;
      EXPECT_LE(std::abs(drawn.top() - expected.top()), pen) << set;
      EXPECT_LE(std::abs(drawn.bottom() - expected.bottom()), pen) << set;
    }
  }
  // Native shows the BT.709 triangle.
  EXPECT_DOUBLE_EQ(GamutTriangle(0)[1].x, GamutTriangle(1)[1].x);
  EXPECT_DOUBLE_EQ(GamutTriangle(9)[0].x, 0.64);
}

// A colour patch: a dark dot at the mapped whole pixel, its label to the lower right.
TEST(ChartRendering, PointsOnTheXyChartAndOnTheUvChartAfterTheXyPaint) {
  CGraph graph(1021);
  const std::array xs = {0.64, 0.3127};
  const std::array ys = {0.33, 0.3290};
  graph.FeedChartPoints(0, xs, ys, kColorPatchPoints);  // paints the xy chart
  const QImage xy = RenderChart(graph);
  const QImage uv = chart(graph, GraphMode::CieUv);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const PlanePoint pxy = kXyChart.toPixel(xs[i], ys[i]);
    const UcsCoordinates ucs = ChromaticityToUcs(xs[i], ys[i]);
    const PlanePoint puv = kUvChart.toPixel(ucs.u, ucs.vPrime);
    for (const auto& [image, p] : {std::pair{&xy, pxy}, std::pair{&uv, puv}}) {
      const QRgb dot = image->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
      EXPECT_LT(qRed(dot) + qGreen(dot) + qBlue(dot), 3 * 80) << i;
    }
  }
  // "Black" beside the first point: dark text pixels right of and below it.
  const PlanePoint red = kXyChart.toPixel(0.64, 0.33);
  const QRect label(static_cast<int>(red.x) + 8, static_cast<int>(red.y) + 6, 40, 16);
  EXPECT_TRUE(
      test::anyPixel(xy, label, [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 150; }));
}

// A verification's patch: an open square at its target joined to the measured point, no label.
TEST(ChartRendering, VerificationPointsJoinedToTheirTargets) {
  CGraph graph(1021);
  const std::array targetXs = {0.50}, targetYs = {0.40};
  const std::array xs = {0.55}, ys = {0.36};
  graph.FeedVerificationPoints(1, targetXs, targetYs, xs, ys);
  graph.setSelectedSet(1);
  EXPECT_EQ(graph.chartPointInfo(1), 1u | kVerificationPoints);
  const QImage xy = RenderChart(graph);
  graph.setSelectedSet(1);
  const QImage uv = chart(graph, GraphMode::CieUv);
  const auto dark = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 3 * 100; };
  for (const auto& [image, geometry, uvChart] :
       {std::tuple{&xy, &kXyChart, false}, std::tuple{&uv, &kUvChart, true}}) {
    const auto at = [&](double x, double y) {
      if (!uvChart) return geometry->toPixel(x, y);
      const UcsCoordinates ucs = ChromaticityToUcs(x, y);
      return geometry->toPixel(ucs.u, ucs.vPrime);
    };
    const PlanePoint target = at(0.50, 0.40);
    const PlanePoint measured = at(0.55, 0.36);
    const PlanePoint middle{(target.x + measured.x) / 2, (target.y + measured.y) / 2};
    // The square's edge (3.5 pixels out), but not its inside; the line half way.
    EXPECT_TRUE(test::anyPixel(
        *image, QRect(static_cast<int>(target.x) - 5, static_cast<int>(target.y) - 5, 11, 3),
        dark));
    EXPECT_TRUE(test::anyPixel(
        *image, QRect(static_cast<int>(middle.x) - 1, static_cast<int>(middle.y) - 1, 3, 3), dark));
  }
  // No label beside the measured point.
  const PlanePoint p = kXyChart.toPixel(0.55, 0.36);
  EXPECT_FALSE(test::anyPixel(xy,
                              QRect(static_cast<int>(p.x) + 8, static_cast<int>(p.y) + 6, 40, 16),
                              [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 150; }));
  // A later chart feed of the set is drawn without the targets; "Clear" forgets them.
  graph.ClearData();
  EXPECT_TRUE(graph.chartTargetXs(1).empty());
}

TEST(ChartRendering, StretchedOntoTheClientArea) {
  CGraph graph(1021);
  graph.setMode(GraphMode::CieXy);
  graph.setClientSize(241, 265);
  graph.Paint();
  const QImage image = RenderGraph(graph);
  EXPECT_EQ(image.size(), QSize(241, 265));
  // Half size: the xy grid line of x 0.8 (column 469) lands near column 234.
  const QRgb line = image.pixel(234, 150);
  EXPECT_GT(distance(line, image.pixel(230, 150)), 10);
}

TEST(ChartLabels, PatchesAndTemperatureSeries) {
  EXPECT_EQ(ChartPointLabel(0, kColorPatchPoints), "Black");
  EXPECT_EQ(ChartPointLabel(2, kColorPatchPoints), "White");
  EXPECT_EQ(ChartPointLabel(8, kColorPatchPoints), "Cyan");
  EXPECT_EQ(ChartPointLabel(9, kColorPatchPoints | kColorTemperaturePoints), "3200K");
  EXPECT_EQ(ChartPointLabel(0, kColorTemperaturePoints), "3200K");
  EXPECT_EQ(ChartPointLabel(4, kColorTemperaturePoints), "11000K");
  EXPECT_EQ(ChartPointLabel(5, kColorTemperaturePoints), "");
  EXPECT_EQ(ChartPointLabel(14, kColorPatchPoints), "");
  EXPECT_EQ(ChartLabelDrop("11000K"), 5);
  EXPECT_EQ(ChartLabelDrop("9300K"), 0);
}

}  // namespace
}  // namespace tintra
