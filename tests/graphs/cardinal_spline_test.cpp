/*
 * These tests check CardinalSplineSegments, which turns n points into n − 1 cubic segments. Each
 * segment's control points lie tension/3 of the difference between its neighbours away from its
 * ends, and an end point serves as its own missing neighbour. Fewer than two points give no
 * segments.
 */
#include "graphs/cardinal_spline.h"

#include <gtest/gtest.h>

#include <array>

namespace tintra {
namespace {

TEST(CardinalSpline, ControlPointsFollowTheTension) {
  const std::array<PlanePoint, 4> points = {{{0, 0}, {3, 3}, {6, 0}, {9, 3}}};
  const auto half = CardinalSplineSegments(points, 0.5);
  ASSERT_EQ(half.size(), 3u);
  // Middle segment: (3,3) + 0.5/3·((6,0) − (0,0)) and (6,0) − 0.5/3·((9,3) − (3,3)).
  EXPECT_DOUBLE_EQ(half[1].control1.x, 4.0);
  EXPECT_DOUBLE_EQ(half[1].control1.y, 3.0);
  EXPECT_DOUBLE_EQ(half[1].control2.x, 5.0);
  EXPECT_DOUBLE_EQ(half[1].control2.y, 0.0);
  // The ends stand in for their missing neighbours.
  EXPECT_DOUBLE_EQ(half[0].control1.x, 0.5);
  // For the last segment, (9,3) serves as its own next neighbour: 9 − 0.5/3·(9 − 6) = 8.5.
  EXPECT_DOUBLE_EQ(half[2].control2.x, 8.5);
  const auto full = CardinalSplineSegments(points, 1.0);
  // With tension 1 the step is a third of the neighbour difference: 3 + 1/3·(6 − 0) = 5.
  EXPECT_DOUBLE_EQ(full[1].control1.x, 5.0);
  // No tension: straight lines.
  const auto straight = CardinalSplineSegments(points, 0.0);
  // With zero tension each control point coincides with its segment's end, so the curve is a
  // polyline.
  EXPECT_DOUBLE_EQ(straight[1].control1.x, 3.0);
  EXPECT_DOUBLE_EQ(straight[1].control2.x, 6.0);
  EXPECT_EQ(straight[2].end.x, 9.0);
}

TEST(CardinalSpline, FewerThanTwoPointsDrawNothing) {
  const std::array<PlanePoint, 1> one = {{{1, 1}}};
  EXPECT_TRUE(CardinalSplineSegments(one, 0.5).empty());
  EXPECT_TRUE(CardinalSplineSegments({}, 0.5).empty());
}

}  // namespace
}  // namespace tintra
