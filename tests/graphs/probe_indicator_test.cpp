#include "graphs/probe_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "pixels.h"

namespace tintra {
namespace {

QImage indicator(ProbePosition position) {
  QImage image(160, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintProbePosition(painter, image.rect(), position);
  return image;
}

// The box of everything that is not white.
QRect drawnArea(const QImage& image) {
  QRect area;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!test::isWhite(image.pixel(x, y))) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

TEST(ProbeIndicator, CircleAtEachOfTheNineCentres) {
  // 160 × 100: MX 80, MY 50; the edge places 12 pixels in.
  const QPoint centres[] = {{80, 50},  {12, 50},  {12, 12}, {80, 12}, {148, 12},
                            {148, 50}, {148, 88}, {80, 88}, {12, 88}};
  for (int position = 1; position <= 9; ++position) {
    const QRect drawn = drawnArea(indicator(position));
    const QPoint expected = centres[position - 1];
    ASSERT_FALSE(drawn.isNull()) << position;
    EXPECT_LE(std::abs(drawn.center().x() - expected.x()), 1) << position;
    EXPECT_LE(std::abs(drawn.center().y() - expected.y()), 1) << position;
    EXPECT_NEAR(drawn.width(), 24, 2) << position;
    EXPECT_NEAR(drawn.height(), 24, 2) << position;
  }
}

TEST(ProbeIndicator, NoPositionLeavesItWhite) {
  for (int position : {0, 10, -1}) EXPECT_TRUE(drawnArea(indicator(position)).isNull());
}

TEST(ProbeIndicator, ModelKeepsThePositionAndTellsItsViews) {
  ProbeIndicator probe(1052);
  int changes = 0;
  probe.observe([&changes](Change) { ++changes; });
  probe.DrawProbePosition(4);
  EXPECT_EQ(probe.position(), 4);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace tintra
