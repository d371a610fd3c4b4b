// The uniformity map on rendered pixels: each position's cell in its place, coloured by how far
// it lies from the centre against the tolerances, and the graph showing it in its map view.
#include "graphs/uniformity_map.h"

#include <gtest/gtest.h>

#include "graphs/cgraph.h"
#include "graphs/graph_renderer.h"
#include "pixels.h"

namespace tintra {
namespace {

// A pixel inside the cell at column and row, clear of its centred text.
QRgb cellPixel(const QImage& image, int column, int row) {
  const int top = 26, margin = 6;
  const int width = (image.width() - 2 * margin) / 3;
  const int height = (image.height() - top - margin) / 3;
  return image.pixel(margin + column * width + 8, top + row * height + 8);
}

UniformityMapCell cell(double deviation, double deltaE, bool pass) {
  return {true, 100.0 + deviation, deviation, 0.001, deltaE, pass};
}

UniformityMap sampleMap() {
  UniformityMap map;
  map.cells[0] = cell(0.0, 0.0, true);     // centre
  map.cells[1] = cell(-1.0, 0.2, true);    // left middle: well inside
  map.cells[2] = cell(-15.0, 3.0, false);  // left top: past the luminance limit
  map.cells[3] = cell(-9.5, 1.0, true);    // centre top: just inside
  map.cells[5] = cell(-2.0, 4.5, false);   // right middle: past the ΔE00 limit
  return map;                              // right top and the bottom row: not measured
}

TEST(UniformityMap, CellsAreColouredByTheirDistanceFromTheLimits) {
  const QImage image = RenderUniformityMap(sampleMap());
  ASSERT_EQ(image.size(), QSize(480, 400));
  EXPECT_EQ(cellPixel(image, 1, 1), qRgb(235, 235, 235)) << "the centre is the reference";
  EXPECT_TRUE(test::isGreenish(cellPixel(image, 0, 1)));
  for (const auto& [column, row] : {std::pair{0, 0}, std::pair{2, 1}}) {
    const QRgb failed = cellPixel(image, column, row);
    EXPECT_GT(qRed(failed), 2 * qGreen(failed)) << column << "," << row;
  }
  const QRgb nearLimit = cellPixel(image, 1, 0);
  EXPECT_GT(qRed(nearLimit), qGreen(nearLimit));
  EXPECT_GT(qGreen(nearLimit), qBlue(nearLimit) + 40) << "orange, not yet red";
  EXPECT_EQ(cellPixel(image, 2, 0), qRgb(250, 250, 250)) << "not measured";
  // Values are written in the cells: dark text somewhere in a measured one.
  const int width = (image.width() - 12) / 3;
  EXPECT_TRUE(test::anyPixel(image, QRect(6 + width / 4, 26 + 30, width / 2, 60),
                             [](QRgb c) { return qGray(c) < 80; }));
}

TEST(UniformityMap, TheGraphShowsItInItsMapView) {
  CGraph graph(1021);
  graph.setClientSize(480, 400);
  graph.FeedUniformityMap(sampleMap());
  EXPECT_EQ(graph.mode(), GraphMode::UniformityMap);
  EXPECT_EQ(RenderGraph(graph), RenderUniformityMap(sampleMap()));
  graph.ClearData();
  EXPECT_FALSE(graph.uniformityMap().has_value());
  EXPECT_TRUE(test::isWhite(RenderGraph(graph).pixel(10, 40))) << "an empty map view is blank";
}

}  // namespace
}  // namespace tintra
