// The verification's ΔE2000 bar chart, checked on its pixels.
#include "graphs/delta_e_bar_chart.h"

#include <gtest/gtest.h>

#include <array>

namespace tintra {
namespace {

// The top row of the bar standing at column `x` on the axis `bottom`: up from the axis while
// the bar's colour goes on (a dashed limit line drawn across it may break it for a few rows).
int barTop(const QImage& image, int x, int bottom) {
  const QRgb colour = image.pixel(x, bottom - 2);
  int top = bottom - 2;
  for (int y = bottom - 2; y >= 0; --y) {
    if (image.pixel(x, y) == colour) {
      top = y;
    } else if (y < 4 || (image.pixel(x, y - 2) != colour && image.pixel(x, y - 4) != colour)) {
      break;
    }
  }
  return top;
}

TEST(DeltaEBarChart, BarsRiseWithTheirValueAndTakeTheColourOfTheLimitTheyKeep) {
  const std::array<DeltaEBar, 4> bars = {DeltaEBar{0.5, "Greys"}, DeltaEBar{1.0, "Greys"},
                                         DeltaEBar{2.0, "Colours"}, DeltaEBar{4.0, "Colours"}};
  const QImage image = RenderDeltaEBarChart(bars, {1.0, 3.0}, "ΔE2000 per patch");
  ASSERT_EQ(image.size(), QSize(kDeltaEBarChartWidth, kDeltaEBarChartHeight));
  // Four slots across the plot between x 40 and width − 12.
  const double slot = (kDeltaEBarChartWidth - 40 - 12) / 4.0;
  std::array<int, 4> tops{};
  std::array<QRgb, 4> colours{};
  const int bottom = kDeltaEBarChartHeight - 34;
  for (int i = 0; i < 4; ++i) {
    const int x = static_cast<int>(40 + slot * (i + 0.5));
    tops[static_cast<std::size_t>(i)] = barTop(image, x, bottom);
    colours[static_cast<std::size_t>(i)] = image.pixel(x, bottom - 2);
  }
  // Heights in proportion: 0.5, 1, 2 and 4 (to a pixel or two).
  const auto height = [&](int i) { return bottom - tops[static_cast<std::size_t>(i)]; };
  EXPECT_NEAR(height(1), 2 * height(0), 3);
  EXPECT_NEAR(height(2), 2 * height(1), 3);
  EXPECT_NEAR(height(3), 2 * height(2), 3);
  const auto greenish = [](QRgb c) { return qGreen(c) > qRed(c) + 60; };
  const auto reddish = [](QRgb c) { return qRed(c) > qGreen(c) + 100; };
  EXPECT_TRUE(greenish(colours[0]));
  EXPECT_TRUE(greenish(colours[1]));                          // a value at the mean limit keeps it
  EXPECT_FALSE(greenish(colours[2]) || reddish(colours[2]));  // amber between the limits
  EXPECT_TRUE(reddish(colours[3]));
}

}  // namespace
}  // namespace tintra
