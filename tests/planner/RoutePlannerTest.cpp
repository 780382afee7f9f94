/*
 * Pins down how a RoutePlanner maps a point to an area and that it works on its own copy of the
 * map. The parameterized cases feed a list of areas and a point to both lookups, which must agree
 * on the first containing area or both give kNoArea. The last test changes the caller's vector
 * after construction, then reads a search cost that depends on both constructor numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/RoutePlanner.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

Area square(int id, double x0, double y0, double size = 1) {
  return Area(id, {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

struct LocationCase {
  std::string name;
  std::vector<Area> areas;
  Vec2 p;
  int index;
  int id;
};

class LocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationTest, FirstContainingAreaInListOrderWins) {
  const LocationCase& c = GetParam();
  const RoutePlanner planner(c.areas, 0.5, 0.341);
  EXPECT_EQ(planner.getAreaIndex(c.p), c.index);
  EXPECT_EQ(planner.getAreaId(c.p), c.id);
}

// The reflex corner at (1, 1) makes this outline non-convex. The case below asks for (0.5, 0.5),
// which lies inside the L, and still expects kNoArea.
const Area kLShape(50, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationTest,
    ::testing::Values(
        LocationCase{"ThirdArea",
                     {square(10, 0, 0), square(11, 1, 0), square(12, 2, 0)},
                     Vec2(2.5, 0.5),
                     2,
                     12},
        LocationCase{"OverlapTakesTheEarlier",
                     {square(10, 5, 5), square(11, 0, 0, 2), square(12, 5, 6), square(13, 7, 7),
                      square(14, 1, 1, 2)},
                     Vec2(1.5, 1.5),
                     1,
                     11},
        // A point on a shared border is accepted by both areas.
        LocationCase{"SharedBorder", {square(10, 0, 0), square(11, 1, 0)}, Vec2(1, 0.5), 0, 10},
        LocationCase{"Outside", {square(10, 0, 0), square(11, 1, 0)}, Vec2(5, 5), kNoArea, kNoArea},
        LocationCase{"EmptyMap", {}, Vec2(0, 0), kNoArea, kNoArea},
        LocationCase{"NonConvexNeverContains", {kLShape}, Vec2(0.5, 0.5), kNoArea, kNoArea},
        // The id -1 cannot be told from "no area"; the index still can.
        LocationCase{
            "AreaWithIdMinusOne", {square(10, 5, 5), square(-1, 0, 0)}, Vec2(0.5, 0.5), 1, -1},
        LocationCase{"DuplicateIds", {square(7, 0, 0), square(7, 1, 0)}, Vec2(1.5, 0.5), 1, 7}),
    [](const auto& tp) { return tp.param.name; });

TEST(RoutePlannerTest, KeepsItsOwnCopyAndSearchesWithItsParameters) {
  std::vector<Area> areas{square(1, 0, 0), square(2, 1, 0)};
  areas[0].population = 1;  // density 1 on the unit square
  // The border goes into the list of area 2, the neighbour, because seeding from the start area
  // reads the neighbour's list.
  areas[1].addBorder(1, Line2::fromPoints(Vec2(1, 0), Vec2(1, 1)));
  const RoutePlanner planner(areas, 0.25, 0.125);
  // Changes only the caller's vector; the planner built one line earlier must still show no
  // borders for its first area.
  areas[0].addBorder(2, Line2());
  EXPECT_TRUE(planner.areas()[0].borders().empty());
  // Seeded cost: 0.5 from the start to the border's midpoint, at the start
  // area's speed 0.25 - 1 * 0.125.
  const SearchState state = planner.search(Vec2(0.5, 0.5), Vec2(1.5, 0.5));
  // 0.5 / (0.25 - 0.125) = 4. All these values are exact in binary, so plain equality holds.
  EXPECT_EQ(state.nodes[1].cost, 4);
  EXPECT_EQ(state.nodes[1].parent, 0);
}

}  // namespace
}  // namespace itinerix
