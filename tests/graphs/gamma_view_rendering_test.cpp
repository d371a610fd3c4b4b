#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphs/cgraph.h"
#include "graphs/graph_renderer.h"
#include "pixels.h"

namespace tintra {
namespace {

using test::anyPixel;
using test::isGreenish;

// The plot area of a 480 × 400 client: PL 30, PT 20, cw (470 − 30) / 15 = 29, GY = PT + D·rh.
constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr int kLeft = 30;
constexpr int kTop = 20;
constexpr int kColumn = 29;
int rowHeight(int rows) {
  return (kHeight - 30 - kTop) / rows;
}
int gridBottom(int rows) {
  return kTop + rows * rowHeight(rows);
}

QImage gammaView(int points, GraphMode mode, double fullScale = 100.0,
                 QSize client = {kWidth, kHeight}) {
  CGraph graph(1021);
  graph.setClientSize(client.width(), client.height());
  std::vector<double> levels;
  std::vector<double> luminances;
  for (int n = 0; n < points; ++n) {
    levels.push_back(17.0 * n);
    luminances.push_back(fullScale * std::pow(17.0 * n / 255.0, 2.2));
  }
  graph.FeedGammaPoints(0, levels, luminances);
  graph.setMode(mode);
  graph.Paint();
  return RenderGraph(graph);
}

TEST(GammaViewRendering, GridLinesWhereTheLayoutPutsThem) {
  const QImage image = gammaView(0, GraphMode::GammaLv);
  const QRgb grid = qRgb(100, 100, 100);
  for (int j = 0; j <= 15; ++j) EXPECT_EQ(image.pixel(kLeft + j * kColumn, 100), grid) << j;
  for (int k = 0; k <= 13; ++k)
    EXPECT_EQ(image.pixel(kLeft + 15, kTop + k * rowHeight(13)), grid) << k;
  EXPECT_TRUE(test::isWhite(image.pixel(kLeft + 15, kTop + 5)));
  const QImage normalized = gammaView(0, GraphMode::GammaNormalized);
  for (int k = 0; k <= 10; ++k)
    EXPECT_EQ(normalized.pixel(kLeft + 15, kTop + k * rowHeight(10)), grid) << k;
}

// The curve runs between the points (columns 5 and 6 hold no point); the label sits under the
// grid's right end.
TEST(GammaViewRendering, FittedCurveAndLabelOnlyFromSevenPoints) {
  for (int points : {6, 7, 16}) {
    const QImage image = gammaView(points, GraphMode::GammaLv);
    const QRect betweenPoints(kLeft + 5 * kColumn + 8, kTop, kColumn - 16, gridBottom(13) - kTop);
    const int right = kLeft + 15 * kColumn;
    const QRect label(right - 100, gridBottom(13) + 20, 100, 20);
    const bool fitted = points >= 7;
    EXPECT_EQ(anyPixel(image, betweenPoints, isGreenish), fitted) << points;
    EXPECT_EQ(anyPixel(image, label, isGreenish), fitted) << points;
  }
}

// The fitted exponent's line shows whole on any client: where the room under the grid is short
// (the Measure page's 531 rows leave none to spare) it rises, clear of the bottom edge and of the
// grid's numbers, keeping the height it has with six rows more, the same grid and room to spare.
TEST(GammaViewRendering, FitLabelIsNeverCutAtTheBottom) {
  // The rows of the label's ink: green under the grid, left of its right end.
  const auto labelRows = [](const QImage& image, int gridRight) {
    int first = -1, last = -1;
    for (int y = image.height() - 30; y < image.height(); ++y) {
      if (!anyPixel(image, QRect(gridRight - 100, y, 100, 1), isGreenish)) continue;
      if (first < 0) first = y;
      last = y;
    }
    return std::pair(first, last);
  };
  struct Case {
    QSize client;
    GraphMode mode;
  };
  const Case cases[] = {{{482, 531}, GraphMode::GammaLv},
                        {{482, 531}, GraphMode::GammaNormalized},
                        {{480, 414}, GraphMode::GammaLv},
                        {{480, 400}, GraphMode::GammaNormalized}};
  for (const Case& c : cases) {
    const QImage roomy = gammaView(16, c.mode, 100.0, c.client + QSize(0, 6));
    const QImage image = gammaView(16, c.mode, 100.0, c.client);
    const int gridRight = 30 + 15 * ((c.client.width() - 40) / 15);
    const auto [roomyFirst, roomyLast] = labelRows(roomy, gridRight);
    const auto [first, last] = labelRows(image, gridRight);
    ASSERT_GE(roomyFirst, 0);
    ASSERT_GE(first, 0) << c.client.height();
    EXPECT_EQ(last - first, roomyLast - roomyFirst) << c.client.height();
    EXPECT_LT(last, image.height() - 1) << c.client.height();
    const auto dark = [](QRgb p) { return qGray(p) < 60; };
    EXPECT_FALSE(anyPixel(image, QRect(gridRight - 100, first, 100, last - first + 1), dark))
        << c.client.height();
  }
}

TEST(GammaViewRendering, PointsAtTheirLevelAndLuminance) {
  const QImage image = gammaView(16, GraphMode::GammaLv);
  const int rows = 13;
  for (int n : {0, 8, 15}) {
    const double lv = 100.0 * std::pow(17.0 * n / 255.0, 2.2);
    const int px = kLeft + static_cast<int>(15.0 * kColumn * 17.0 * n / 255.0);
    const int py = static_cast<int>(gridBottom(rows) - rows * rowHeight(rows) * lv / 130.0);
    EXPECT_TRUE(anyPixel(image, QRect(px - 3, py - 3, 7, 7), isGreenish)) << n;
  }
}

TEST(GammaViewRendering, NormalisedViewWithoutFullScalePointUsesZeroToOne) {
  // Three points at 0.5: point 15 was never measured, so the range is 0…1 and they sit half-way.
  CGraph graph(1021);
  graph.setClientSize(kWidth, kHeight);
  const std::vector<double> levels = {0, 17, 34};
  const std::vector<double> halves = {0.5, 0.5, 0.5};
  graph.FeedGammaPoints(0, levels, halves);
  graph.setMode(GraphMode::GammaNormalized);
  graph.Paint();
  const QImage image = RenderGraph(graph);
  const int half = gridBottom(10) - 5 * rowHeight(10);
  EXPECT_TRUE(anyPixel(image, QRect(kLeft + kColumn - 3, half - 3, 7, 7), isGreenish));
}

TEST(GammaViewRendering, LuminanceAbove130PlotsAboveTheGrid) {
  const QImage image = gammaView(16, GraphMode::GammaLv, 135.0);
  const int px = kLeft + 15 * kColumn;
  EXPECT_TRUE(anyPixel(image, QRect(px - 3, 0, 7, kTop), isGreenish));
}

}  // namespace
}  // namespace tintra
