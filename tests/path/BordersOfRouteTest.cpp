#include <gtest/gtest.h>

#include <vector>

#include "path/BordersOfRoute.h"

namespace itinerix {
namespace {

Area box(int id, double x0) { return Area(id, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}); }

void expectLine(const Line2& line, double bx, double by, double dx, double dy) {
  EXPECT_EQ(line.base.x, bx);
  EXPECT_EQ(line.base.y, by);
  EXPECT_EQ(line.direction.x, dx);
  EXPECT_EQ(line.direction.y, dy);
}

TEST(BordersOfRouteTest, EmptyAndOneAreaRoutesHaveNoBorders) {
  EXPECT_TRUE(bordersOfRoute({}).empty());
  EXPECT_TRUE(bordersOfRoute({box(1, 0)}).empty());
}

TEST(BordersOfRouteTest, EachAreaGivesItsOwnFirstBorderTowardsTheNext) {
  Area a1 = box(1, 0);
  Area a2 = box(2, 1);
  Area a3 = box(3, 2);
  a1.addBorder(2, Line2::fromPoints(Vec2(1, 0), Vec2(1, 1)));
  a1.addBorder(2, Line2::fromPoints(Vec2(1, 1), Vec2(1, 0.5)));
  // A2's own record towards A1 is never read; its border to A3 keeps its orientation.
  a2.addBorder(1, Line2::fromPoints(Vec2(9, 9), Vec2(9, 8)));
  a2.addBorder(3, Line2::fromPoints(Vec2(2, 1), Vec2(2, 0)));
  const std::vector<Line2> borders = bordersOfRoute({a1, a2, a3});
  ASSERT_EQ(borders.size(), 2u);
  expectLine(borders[0], 1, 0, 0, 1);
  expectLine(borders[1], 2, 1, 0, -1);
}

TEST(BordersOfRouteTest, ABorderRecordedOnlyByTheEnteredAreaIsTakenFromIt) {
  // The search seeds the start's neighbours by their own lists: A1 -> A2 is a
  // route although only A2 records the border. Its segment stands in, as A2
  // stores it, instead of the all-zero line whose midpoint is the origin.
  Area a1 = box(1, 0);
  Area a2 = box(2, 1);
  a2.addBorder(1, Line2::fromPoints(Vec2(1, 1), Vec2(1, 0)));
  const std::vector<Line2> borders = bordersOfRoute({a1, a2});
  ASSERT_EQ(borders.size(), 1u);
  expectLine(borders[0], 1, 1, 0, -1);
}

TEST(BordersOfRouteTest, ABorderRecordedByNeitherAreaIsTheAllZeroLine) {
  const std::vector<Line2> borders = bordersOfRoute({box(1, 0), box(2, 1)});
  ASSERT_EQ(borders.size(), 1u);
  expectLine(borders[0], 0, 0, 0, 0);
}

}  // namespace
}  // namespace itinerix
