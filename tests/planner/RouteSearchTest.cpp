/*
 * Runs the area search on small hand-built maps and checks costs, estimates, parents and the
 * resulting routes. Each test builds boxes, records shared borders under neighbour ids and then
 * constructs the planner, in that order, because the planner keeps its own copy of the areas. The
 * search method exposes the per-area nodes by list index, while searchRoute returns the areas
 * themselves, or nothing when no route is found. Several maps have one-sided, slow or degenerate
 * areas, where the result depends on whose border list or speed is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "planner/RoutePlanner.h"

namespace itinerix {
namespace {

const double kVelocity = 0.5;
// Speed lost per unit of density: an area is crossed at kVelocity - population / surface *
// kConstB. One person on a unit square leaves 0.5 - 0.341 = 0.159.
const double kConstB = 0.341;

Area box(int id, double x0, double y0, double x1, double y1) {
  return Area(id, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Records the segment in `from` under the id of `to`.
void link(Area& from, const Area& to, double x1, double y1, double x2, double y2) {
  // Only `from` changes, so a single call makes a one-sided border. The entry names its neighbour
  // by id, not by list index.
  from.addBorder(to.getId(), Line2::fromPoints(Vec2(x1, y1), Vec2(x2, y2)));
}

// Both lists get the identical segment with the same direction, so both sides see the same
// midpoint.
void linkBoth(Area& a, Area& b, double x1, double y1, double x2, double y2) {
  link(a, b, x1, y1, x2, y2);
  link(b, a, x1, y1, x2, y2);
}

std::vector<int> idsOf(const std::vector<Area>& route) {
  std::vector<int> ids;
  for (const Area& area : route) {
    ids.push_back(area.getId());
  }
  return ids;
}

// K [0,1]x[0,1], L [1,2]x[0,1], M [2,3]x[0,1], ids 10, 11, 12.
std::vector<Area> threeSquares(int populationOfL) {
  Area k = box(10, 0, 0, 1, 1);
  Area l = box(11, 1, 0, 2, 1);
  Area m = box(12, 2, 0, 3, 1);
  l.population = populationOfL;
  linkBoth(k, l, 1, 0, 1, 1);
  linkBoth(l, m, 2, 0, 2, 1);
  return {k, l, m};
}

const Vec2 kLeft(0.5, 0.5);
const Vec2 kRight(2.5, 0.5);

TEST(RouteSearchTest, StartAndGoalInOneAreaGiveAnEmptyRoute) {
  const RoutePlanner planner(threeSquares(0), kVelocity, kConstB);
  EXPECT_TRUE(planner.searchRoute(Vec2(0.2, 0.2), Vec2(0.8, 0.8)).empty());
}

TEST(RouteSearchTest, ThreeSquaresCostTravelTimeBetweenBorderMidpoints) {
  const RoutePlanner planner(threeSquares(0), kVelocity, kConstB);
  const SearchState state = planner.search(kLeft, kRight);
  EXPECT_EQ(state.startIndex, 0);
  EXPECT_EQ(state.goalIndex, 2);
  // The start area is already closed when the search returns, and its neighbours name it as
  // parent.
  EXPECT_TRUE(state.isClosed(0));
  EXPECT_EQ(state.nodes[1].cost, 1.0);  // 0.5 / 0.5
  // 2.0 is the straight distance from the start (x = 0.5) to the goal (x = 2.5); from the border
  // midpoint at x = 1 it would be 1.5. Estimates are distances, not times.
  EXPECT_EQ(state.nodes[1].estimate, 2.0);
  EXPECT_EQ(state.nodes[1].parent, 0);
  EXPECT_EQ(state.nodes[2].cost, 3.0);  // 1.0 + 1.0 / 0.5
  // Here the distance runs from the entered border's midpoint (2, 0.5) to the goal, undivided by
  // the speed.
  EXPECT_EQ(state.nodes[2].estimate, 0.5);
  EXPECT_EQ(state.nodes[2].parent, 1);
  EXPECT_EQ(idsOf(planner.searchRoute(kLeft, kRight)), (std::vector<int>{10, 11, 12}));
}

TEST(RouteSearchTest, ACrowdedAreaIsCrossedMoreSlowly) {
  const RoutePlanner planner(threeSquares(1), kVelocity, kConstB);
  const SearchState state = planner.search(kLeft, kRight);
  // Only the leg across L slows down: the first leg is still 0.5 / 0.5, as it is charged at K's
  // speed. The second is 1 / 0.159, about 6.29, instead of 2.
  EXPECT_EQ(state.nodes[2].cost, 1.0 + 1.0 / (kVelocity - 1.0 * kConstB));
}

TEST(RouteSearchTest, EqualKeysTakeTheLowerIndexAndTheFirstParentSticks) {
  // K on the left, L above M in the middle, N on the right; L is slow, so the
  // way through M would be cheaper, but L is taken first and N keeps it.
  Area k = box(1, 0, 0, 1, 2);
  Area l = box(2, 1, 1, 2, 2);
  Area m = box(3, 1, 0, 2, 1);
  Area n = box(4, 2, 0, 3, 2);
  l.population = 1;
  linkBoth(k, l, 1, 1, 1, 2);
  linkBoth(k, m, 1, 0, 1, 1);
  linkBoth(l, n, 2, 1, 2, 2);
  linkBoth(m, n, 2, 0, 2, 1);
  const RoutePlanner planner({k, l, m, n}, kVelocity, kConstB);
  // Halfway up K, the start is equally far from the border midpoints (1, 1.5) and (1, 0.5), which
  // gives L and M the same key.
  const Vec2 start(0.5, 1);
  const Vec2 goal(2.5, 1);
  const SearchState state = planner.search(start, goal);
  EXPECT_EQ(state.key(1), state.key(2));
  // Crossing L takes 1 / 0.159, about 6.29, and crossing M takes 2. N still keeps L, because
  // reaching an open area a second time does not replace its parent.
  EXPECT_EQ(state.nodes[3].parent, 1);
  EXPECT_EQ(idsOf(planner.searchRoute(start, goal)), (std::vector<int>{1, 2, 4}));
}

TEST(RouteSearchTest, AStartAreaWithoutPositiveSpeedSeedsNothing) {
  Area k = box(1, 0, 0, 2, 1);  // surface 2, density 1.5: speed 0.5 - 0.5115 < 0
  Area l = box(2, 2, 0, 3, 1);
  k.population = 3;
  linkBoth(k, l, 2, 0, 2, 1);
  const RoutePlanner planner({k, l}, kVelocity, kConstB);
  EXPECT_TRUE(planner.searchRoute(Vec2(0.5, 0.5), Vec2(2.5, 0.5)).empty());
}

TEST(RouteSearchTest, AnAreaWithoutPositiveSpeedIsEnteredButNotLeft) {
  std::vector<Area> areas = threeSquares(0);
  areas[1].population = 10;  // L: speed 0.5 - 3.41
  const RoutePlanner blocked(areas, kVelocity, kConstB);
  // K's speed pays for the step into L, so L is reached, but the search does not go on from it to
  // M.
  EXPECT_TRUE(blocked.searchRoute(kLeft, kRight).empty());
  // With the goal inside L nothing has to be crossed after entering it, so the same blocked area
  // ends a valid route.
  EXPECT_EQ(idsOf(blocked.searchRoute(kLeft, Vec2(1.5, 0.5))), (std::vector<int>{10, 11}));
  // Empty areas at velocity 0 have speed exactly 0, which counts as not positive, so the start
  // seeds nothing.
  const RoutePlanner stopped(threeSquares(0), 0, kConstB);
  EXPECT_TRUE(stopped.searchRoute(kLeft, kRight).empty());
}

TEST(RouteSearchTest, SeedingAsksTheNeighboursOwnList) {
  Area k = box(1, 0, 0, 1, 1);
  Area l = box(2, 1, 0, 2, 1);
  link(k, l, 1, 0, 1, 1);
  const RoutePlanner onlyStartLists({k, l}, kVelocity, kConstB);
  // K names L, but L's own list is empty, so L is not seeded from K and no route exists.
  EXPECT_TRUE(onlyStartLists.searchRoute(kLeft, Vec2(1.5, 0.5)).empty());

  Area k2 = box(1, 0, 0, 1, 1);
  Area l2 = box(2, 1, 0, 2, 1);
  link(l2, k2, 1, 0, 1, 1);
  const RoutePlanner onlyNeighbourLists({k2, l2}, kVelocity, kConstB);
  // The mirror case: the start lists nothing, and the entry in L's list alone is enough.
  EXPECT_EQ(idsOf(onlyNeighbourLists.searchRoute(kLeft, Vec2(1.5, 0.5))), (std::vector<int>{1, 2}));
}

TEST(RouteSearchTest, AnUnmirroredBorderIsCrossedAndItsAreaCostsNothingToCross) {
  // K - P mirrored, P lists Q but Q does not list P, Q - R mirrored.
  Area k = box(1, 0, 0, 1, 1);
  Area p = box(2, 1, 0, 2, 1);
  Area q = box(3, 2, 0, 3, 1);
  Area r = box(4, 3, 0, 4, 1);
  linkBoth(k, p, 1, 0, 1, 1);
  link(p, q, 2, 0, 2, 1);
  linkBoth(q, r, 3, 0, 3, 1);
  const RoutePlanner planner({k, p, q, r}, kVelocity, kConstB);
  const SearchState state = planner.search(kLeft, Vec2(3.5, 0.5));
  // Q is one unit wide, so a mirrored border would add 1 / 0.5 = 2 for crossing it. Q has no entry
  // for P, and the crossing adds nothing.
  EXPECT_EQ(state.nodes[3].cost, state.nodes[2].cost);
  EXPECT_EQ(idsOf(planner.searchRoute(kLeft, Vec2(3.5, 0.5))), (std::vector<int>{1, 2, 3, 4}));
}

TEST(RouteSearchTest, ANaNSpeedPassesNaNCostsOn) {
  // X is not convex (surface 0, population 0): its speed is NaN, not <= 0.
  Area k = box(1, 0, 0, 1, 2);
  // The reflex corner at (2, 1) makes the outline non-convex, so the density is 0 / 0. No point is
  // ever found in such an area, which is why X can only stand in the middle of the route.
  Area x(2, {{1, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}});
  Area n = box(3, 3, 0, 4, 2);
  linkBoth(k, x, 1, 0, 1, 2);
  linkBoth(x, n, 3, 0, 3, 1);
  const RoutePlanner planner({k, x, n}, kVelocity, kConstB);
  const SearchState state = planner.search(Vec2(0.5, 1), Vec2(3.5, 1));
  // NaN never compares equal, so this needs isnan. A NaN cost still leaves the area queued, and
  // the route below is found.
  EXPECT_TRUE(std::isnan(state.nodes[2].cost));
  EXPECT_EQ(idsOf(planner.searchRoute(Vec2(0.5, 1), Vec2(3.5, 1))), (std::vector<int>{1, 2, 3}));
}

TEST(RouteSearchTest, EveryAreaCarryingANamedIdIsACandidate) {
  // K lists M; M lists the id 5, which two areas carry; the goal is the second.
  Area k = box(1, 0, 0, 1, 1);
  Area m = box(2, 1, 0, 2, 1);
  // Lies far from M and has no borders of its own. It becomes a candidate only because it carries
  // the id that M names.
  Area a = box(5, 0, 5, 1, 6);
  Area b = box(5, 2, 0, 3, 1);
  linkBoth(k, m, 1, 0, 1, 1);
  m.addBorder(5, Line2::fromPoints(Vec2(2, 0), Vec2(2, 1)));
  const RoutePlanner planner({k, m, a, b}, kVelocity, kConstB);
  const SearchState state = planner.search(kLeft, kRight);
  EXPECT_EQ(state.nodes[2].parent, 1);
  EXPECT_EQ(state.nodes[3].parent, 1);
  // Both candidates are entered through the one border M lists, so the distance and the speed are
  // the same for both.
  EXPECT_EQ(state.nodes[2].cost, state.nodes[3].cost);
  const std::vector<Area> route = planner.searchRoute(kLeft, kRight);
  ASSERT_EQ(route.size(), 3u);
  // Both candidates have id 5, so the ids cannot tell them apart. The first corner can: x is 2 for
  // the goal area and 0 for the distant one.
  EXPECT_EQ(route[2].vertices[0].x, 2);
}

}  // namespace
}  // namespace itinerix
