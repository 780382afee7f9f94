/*
 * Exercises a single area: its outline and surface, its list of borders to other ids, and its
 * density. Borders are kept in the order they were added and may name the same id more than once,
 * so several checks fix which entry a lookup uses. Lookups that find nothing return zeros instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planner/Area.h"

namespace itinerix {
namespace {

const std::vector<Vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Line2 segment(double x1, double y1, double x2, double y2) {
  return Line2::fromPoints(Vec2(x1, y1), Vec2(x2, y2));
}

void expectAllZero(const Line2& line) {
  EXPECT_EQ(line.direction.x, 0);
  EXPECT_EQ(line.direction.y, 0);
  EXPECT_EQ(line.base.x, 0);
  EXPECT_EQ(line.base.y, 0);
}

TEST(AreaTest, ConstructionKeepsIdOutlineAndStartsEmpty) {
  const Area area(7, kUnitSquare);
  EXPECT_EQ(area.getId(), 7);
  EXPECT_EQ(area.population, 0);
  EXPECT_TRUE(area.borders().empty());
  EXPECT_TRUE(area.convex);
  EXPECT_EQ(area.surfaceArea, 1);
  EXPECT_TRUE(area.contains(Vec2(0.5, 0.5)));
}

// A missing border reads as the all-zero line and a missing distance as 0, so hasBorder is the way
// to tell absence from a real value.
TEST(AreaTest, WithoutBordersNothingIsFound) {
  const Area area(1, kUnitSquare);
  EXPECT_FALSE(area.hasBorder(0));
  EXPECT_FALSE(area.hasBorder(1));
  expectAllZero(area.getBorder(2));
  EXPECT_EQ(area.getBorderDistance(2, 3), 0);
}

// With two entries for id 2, getBorder takes the first and getBorderDistance the last. From (0.5,
// 1) to (0, 0.5) is sqrt(0.25 + 0.25); the first entry's midpoint (1, 0.5) would have given 1.
TEST(AreaTest, FirstBorderIsReturnedButTheLastIsMeasured) {
  Area area(1, kUnitSquare);
  area.addBorder(2, segment(1, 0, 1, 1));  // midpoint (1, 0.5)
  area.addBorder(3, segment(0, 0, 0, 1));  // midpoint (0, 0.5)
  area.addBorder(2, segment(0, 1, 1, 1));  // midpoint (0.5, 1)
  ASSERT_EQ(area.borders().size(), 3u);
  EXPECT_TRUE(area.hasBorder(2));
  EXPECT_EQ(area.getBorder(2).base.x, 1);
  EXPECT_EQ(area.getBorder(2).base.y, 0);
  // From (0.5, 1), the second border to 2, to (0, 0.5).
  EXPECT_EQ(area.getBorderDistance(2, 3), std::sqrt(0.5));
  EXPECT_EQ(area.getBorderDistance(3, 2), std::sqrt(0.5));
}

TEST(AreaTest, BorderDistanceIsZeroForOneEntryOrAMissingId) {
  Area area(1, kUnitSquare);
  area.addBorder(2, segment(1, 0, 1, 1));
  // Both ids name the same entry, so its midpoint is measured against itself.
  EXPECT_EQ(area.getBorderDistance(2, 2), 0);
  EXPECT_EQ(area.getBorderDistance(2, 9), 0);
  EXPECT_EQ(area.getBorderDistance(9, 2), 0);
}

// The overload taking an area looks only at its id: both arguments have the same outline, yet only
// id 2 finds a border.
TEST(AreaTest, BorderTowardsAnAreaUsesItsId) {
  Area area(1, kUnitSquare);
  area.addBorder(2, segment(1, 0, 1, 1));
  const Area known(2, kUnitSquare);
  const Area unknown(5, kUnitSquare);
  EXPECT_EQ(area.getBorder(known).direction.y, 1);
  expectAllZero(area.getBorder(unknown));
}

TEST(AreaTest, ACopyIsIndependentOfItsOriginal) {
  Area original(1, kUnitSquare);
  original.population = 4;
  original.addBorder(2, segment(1, 0, 1, 1));
  Area copy = original;
  copy.addBorder(3, segment(0, 0, 0, 1));
  copy.population = 5;
  EXPECT_EQ(original.borders().size(), 1u);
  EXPECT_FALSE(original.hasBorder(3));
  EXPECT_EQ(original.population, 4);
  EXPECT_EQ(copy.borders().size(), 2u);
  EXPECT_EQ(copy.surfaceArea, 1);
  EXPECT_EQ(copy.vertices.size(), 4u);
}

// Population 6 over a surface of 12 gives 0.5. The L shape covers 3 units but is not convex, and
// its surface counts as 0: an empty one divides 0 by 0 and yields NaN, while one person yields
// infinity. Callers have to expect both.
TEST(AreaTest, DensityIsPopulationOverSurfaceWithoutGuard) {
  Area twelve(1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
  twelve.population = 6;
  EXPECT_EQ(twelve.getDensity(), 0.5);
  const Area empty(2, kUnitSquare);
  EXPECT_EQ(empty.getDensity(), 0);
  Area lShape(3, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_TRUE(std::isnan(lShape.getDensity()));
  lShape.population = 1;
  EXPECT_EQ(lShape.getDensity(), INFINITY);
}

}  // namespace
}  // namespace itinerix
