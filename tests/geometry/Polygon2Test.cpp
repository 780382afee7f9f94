#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Polygon2.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

struct OutlineCase {
  std::string name;
  std::vector<Vec2> corners;
  bool convex;
  double surfaceArea;
  Vec2 centroid;
};

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, ClassifiesOnceAndMeasuresOnlyConvexOutlines) {
  const OutlineCase& c = GetParam();
  const Polygon2 polygon(c.corners);
  EXPECT_EQ(polygon.vertices.size(), c.corners.size());
  EXPECT_EQ(polygon.convex, c.convex);
  EXPECT_EQ(polygon.surfaceArea, c.surfaceArea);
  EXPECT_EQ(polygon.centroid.x, c.centroid.x);
  EXPECT_EQ(polygon.centroid.y, c.centroid.y);
}

const std::vector<Vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineTest,
    ::testing::Values(
        OutlineCase{"SquareCounterClockwise", kUnitSquare, true, 1, Vec2(0.5, 0.5)},
        OutlineCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 1, Vec2(0.5, 0.5)},
        // A corner on a straight run has the angle pi and keeps the outline convex.
        OutlineCase{"CornerOnAStraightRun",
                    {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}},
                    true,
                    1,
                    Vec2(0.5, 0.4)},
        // The zero-length edge gives two right angles at the repeated corner:
        // 2.5 pi against 3 pi - 5 tolerance.
        OutlineCase{
            "RepeatedCorner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, false, 0, Vec2(0, 0)},
        OutlineCase{
            "LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false, 0, Vec2(0, 0)},
        OutlineCase{"TwoCorners", {{0, 0}, {1, 1}}, false, 0, Vec2(0, 0)},
        OutlineCase{"NoCorners", {}, false, 0, Vec2(0, 0)},
        // The dot product at (1, 5) is -1.0000000000000002: acos gives NaN, the
        // sum is NaN and the outline counts as convex although it is not simple.
        OutlineCase{
            "NaNAngleCountsAsConvex", {{0, 0}, {1, 5}, {2, 10}, {-3, 10}}, true, 25, Vec2(0, 6.25)},
        // Three collinear corners: angles 0, pi, 0 reach the bound pi - 3 tolerance.
        OutlineCase{"CollinearTriangle", {{0, 0}, {1, 0}, {2, 0}}, true, 0, Vec2(1, 0)}),
    [](const auto& tp) { return tp.param.name; });

TEST(Polygon2Test, FanAreaAddsTheFanTrianglesInOrder) {
  // A pentagon: 0.5 + 1 + 0.5 = 2, and each triangle counts with its absolute area.
  EXPECT_EQ(fanArea({{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}), 3);
  EXPECT_EQ(fanArea({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1);
  EXPECT_EQ(fanArea({{0, 0}, {1, 0}}), 0);
  // Reversing a ring gives the same area.
  EXPECT_EQ(fanArea({{0, 1}, {1, 2}, {2, 1}, {2, 0}, {0, 0}}),
            fanArea({{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}));
}

TEST(Polygon2Test, VertexMeanDividesTheSumsByTheCount) {
  const Vec2 mean = vertexMean({{1, 2}, {3, 4}, {5, 9}});
  EXPECT_EQ(mean.x, 3);
  EXPECT_EQ(mean.y, 5);
}

struct ContainsCase {
  std::string name;
  std::vector<Vec2> corners;
  Vec2 p;
  bool inside;
};

class ContainsTest : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(ContainsTest, NoEdgeLineSeparatesThePointFromTheCentroid) {
  EXPECT_EQ(Polygon2(GetParam().corners).contains(GetParam().p), GetParam().inside);
}

const std::vector<Vec2> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const std::vector<Vec2> kCollinear{{0, 0}, {1, 0}, {2, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainsTest,
    ::testing::Values(
        ContainsCase{"Interior", kUnitSquare, Vec2(0.5, 0.2), true},
        ContainsCase{"OnAnEdge", kUnitSquare, Vec2(0.5, 0), true},
        ContainsCase{"OnACorner", kUnitSquare, Vec2(0, 0), true},
        ContainsCase{"TheCentroid", kUnitSquare, Vec2(0.5, 0.5), true},
        ContainsCase{"RightOfTheSquare", kUnitSquare, Vec2(2, 0.5), false},
        ContainsCase{"DiagonallyOutside", kUnitSquare, Vec2(1.5, 1.5), false},
        ContainsCase{"NotConvexContainsNothing", kLShape, Vec2(0.5, 0.5), false},
        // Non-finite points would pass every edge test (all NaN).
        ContainsCase{"NaNPointLiesNowhere", kUnitSquare, Vec2(std::nan(""), 0.5), false},
        ContainsCase{"InfinitePointLiesNowhere", kUnitSquare, Vec2(0.5, HUGE_VAL), false},
        // Convex by the angle test, but of zero surface: not even its own
        // corners and centroid, although no edge line separates them.
        ContainsCase{"ZeroSurfaceContainsNoFarPoint", kCollinear, Vec2(100, 1), false},
        ContainsCase{"ZeroSurfaceContainsNotItsCentroid", kCollinear, Vec2(1, 0), false},
        ContainsCase{"ZeroSurfaceContainsNotItsCorner", kCollinear, Vec2(0, 0), false},
        // A sliver of positive surface still holds its own points; one whose
        // fan area underflows to 0 (z * z below the least positive double) holds none.
        ContainsCase{"SliverContainsAPointOfItsBase", {{0, 0}, {2, 0}, {1, 1e-100}}, Vec2(1, 0),
                     true},
        ContainsCase{"UnderflowingSliverContainsNothing", {{0, 0}, {2, 0}, {1, 1e-170}},
                     Vec2(1, 0), false}),
    [](const auto& tp) { return tp.param.name; });

TEST(Polygon2Test, ACopyIsIndependentOfItsOriginal) {
  const Polygon2 original(kUnitSquare);
  Polygon2 copy = original;
  copy.vertices.push_back(Vec2(9, 9));
  EXPECT_EQ(original.vertices.size(), 4u);
  EXPECT_EQ(copy.surfaceArea, original.surfaceArea);
}

}  // namespace
}  // namespace itinerix
