/*
 * Plans complete routes over small maps and checks the status, the intermediate results and the
 * exact log text. A planner is built from areas and their borders, planRoute locates both points,
 * searches the areas between them and produces waypoints and poses, and writePlanLog reports the
 * outcome. Points that no area holds and areas that no border connects end in different statuses,
 * both with an empty path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "path/PlanLog.h"
#include "path/PlanRoute.h"

namespace itinerix {
namespace {

// Boxes whose x0 differ by 1 share a full edge, but sharing it does not connect them: a border has
// to be added as well.
Area box(int id, double x0) { return Area(id, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}); }

// An area lists only its own borders, so the link is recorded on both sides, each naming the
// other's id.
void linkBoth(Area& a, Area& b, double x) {
  a.addBorder(b.getId(), Line2::fromPoints(Vec2(x, 0), Vec2(x, 1)));
  b.addBorder(a.getId(), Line2::fromPoints(Vec2(x, 0), Vec2(x, 1)));
}

// Three unit squares in a row, ids 10, 11, 12; pass linked = false to cut both borders.
RoutePlanner threeSquares(bool linked = true) {
  Area k = box(10, 0);
  Area l = box(11, 1);
  Area m = box(12, 2);
  // Links come before the planner is built, because the list passed to it holds copies of the
  // areas; a border added to k afterwards would not reach it.
  if (linked) {
    linkBoth(k, l, 1);
    linkBoth(l, m, 2);
  }
  return RoutePlanner({k, l, m}, 0.5, 0.341);
}

std::string logOf(Vec2 start, Vec2 goal, const PlanResult& result) {
  std::ostringstream os;
  writePlanLog(os, start, goal, result);
  return os.str();
}

// Start and goal are both at y = 0.9, yet the one-unit borders are crossed at their midpoints, so
// (1, 0.5) and (2, 0.5) are real bends. The logged count is 2 because it leaves out start and
// goal, whereas the path has 3 poses because only the start gives none.
TEST(PlanRouteTest, ThreeAreasWithTwoBendsLogEveryWaypoint) {
  const Vec2 start(0.5, 0.9);
  const Vec2 goal(2.5, 0.9);
  const PlanResult result = planRoute(threeSquares(), start, goal, 1.0, 1.0, 0.5);
  EXPECT_EQ(result.status, PlanStatus::Planned);
  EXPECT_EQ(result.route.size(), 3u);
  EXPECT_EQ(result.borders.size(), 2u);
  EXPECT_EQ(result.path.size(), 3u);
  EXPECT_EQ(logOf(start, goal, result),
            "Compute Global Path from ( 0.5, 0.9 ) to ( 2.5, 0.9 ).\n"
            "Number of Generated waypoints = 2\n"
            "route:\n"
            "( 0.5, 0.9 )\n"
            "( 1, 0.5 )\n"
            "( 2, 0.5 )\n"
            "( 2.5, 0.9 )\n"
            "\n");
}

// The start (1, 0.25) lies on the edge shared by squares 10 and 11. It counts as inside 10, which
// is listed first and also holds the goal, so no border is crossed and the route stays empty. The
// log prints 0.1234567 as 0.123457, with the stream's default six significant digits.
TEST(PlanRouteTest, OneAreaGivesStartAndGoalOnly) {
  const PlanResult result =
      planRoute(threeSquares(), Vec2(1, 0.25), Vec2(0.1234567, 0.75), 2, 1, 0.5);
  EXPECT_EQ(result.status, PlanStatus::Planned);
  EXPECT_TRUE(result.route.empty());
  ASSERT_EQ(result.path.size(), 1u);
  EXPECT_EQ(result.path[0].heading, 2);
  EXPECT_EQ(logOf(Vec2(1, 0.25), Vec2(0.1234567, 0.75), result),
            "Compute Global Path from ( 1, 0.25 ) to ( 0.123457, 0.75 ).\n"
            "Number of Generated waypoints = 0\n"
            "route:\n"
            "( 1, 0.25 )\n"
            "( 0.123457, 0.75 )\n"
            "\n");
}

TEST(PlanRouteTest, APointOutsideEveryAreaIsOutOfArea) {
  // The first pair has only its start outside the map, the second only its goal; either is enough.
  for (const auto& points : {std::make_pair(Vec2(-1, 0.5), Vec2(2.5, 0.5)),
                             std::make_pair(Vec2(0.5, 0.5), Vec2(10.5, 3))}) {
    const PlanResult result = planRoute(threeSquares(), points.first, points.second, 0, 1, 0.5);
    EXPECT_EQ(result.status, PlanStatus::OutOfArea);
    EXPECT_TRUE(result.path.empty());
    EXPECT_TRUE(result.waypoints.empty());
  }
  const PlanResult result = planRoute(threeSquares(), Vec2(1, 2), Vec2(10.5, 3), 0, 1, 0.5);
  EXPECT_EQ(logOf(Vec2(1, 2), Vec2(10.5, 3), result),
            "Compute Global Path from ( 1, 2 ) to ( 10.5, 3 ).\n"
            "Generated no waypoints (Coordinate is out of area)\n");
}

// A NaN start and an infinite goal end as an ordinary status with no path, so no NaN reaches the
// poses.
TEST(PlanRouteTest, ANonFiniteStartOrGoalIsOutOfArea) {
  const double nan = std::nan("");
  for (const auto& points : {std::make_pair(Vec2(nan, 0.5), Vec2(2.5, 0.5)),
                             std::make_pair(Vec2(0.5, 0.5), Vec2(2.5, HUGE_VAL))}) {
    const PlanResult result = planRoute(threeSquares(), points.first, points.second, 0, 1, 0.5);
    EXPECT_EQ(result.status, PlanStatus::OutOfArea);
    EXPECT_TRUE(result.path.empty());
  }
}

// Both points lie inside squares, so locating them succeeds and it is the search that fails: the
// status is NoPath, not OutOfArea.
TEST(PlanRouteTest, UnlinkedAreasHaveNoPath) {
  const PlanResult result =
      planRoute(threeSquares(false), Vec2(0.5, 0.5), Vec2(2.5, 0.5), 0, 1, 0.5);
  EXPECT_EQ(result.status, PlanStatus::NoPath);
  EXPECT_TRUE(result.path.empty());
  EXPECT_EQ(logOf(Vec2(0.5, 0.5), Vec2(2.5, 0.5), result),
            "Compute Global Path from ( 0.5, 0.5 ) to ( 2.5, 0.5 ).\n"
            "Generated no waypoints (no path)\n");
}

// Square 10 has an empty border list, and only 11 names the link. The crossing is still the
// midpoint (1, 0.5), although both points are at y = 0.8.
TEST(PlanRouteTest, ABorderKnownOnlyToTheStartsNeighbourIsCrossedThere) {
  Area k = box(10, 0);
  Area l = box(11, 1);
  l.addBorder(10, Line2::fromPoints(Vec2(1, 0), Vec2(1, 1)));
  const RoutePlanner planner({k, l}, 0.5, 0.341);
  const PlanResult result = planRoute(planner, Vec2(0.5, 0.8), Vec2(1.5, 0.8), 0, 1, 0.5);
  ASSERT_EQ(result.status, PlanStatus::Planned);
  ASSERT_EQ(result.waypoints.size(), 3u);
  EXPECT_EQ(result.waypoints[1].x, 1);
  EXPECT_EQ(result.waypoints[1].y, 0.5);
}

TEST(PlanRouteTest, AnAreaOfZeroSurfaceListedFirstCapturesNeitherStartNorGoal) {
  // Its corners lie on one line across the map: it would otherwise hold every
  // point and send the robot straight from start to goal.
  Area flat(99, {{-10, 0.5}, {0, 0.5}, {10, 0.5}});
  Area k = box(10, 0);
  Area l = box(11, 1);
  Area m = box(12, 2);
  linkBoth(k, l, 1);
  linkBoth(l, m, 2);
  const RoutePlanner planner({flat, k, l, m}, 0.5, 0.341);
  // This point lies on the flat area's line and on the left edge of square 10, so the answer 10
  // shows that list order did not favour the flat area.
  EXPECT_EQ(planner.getAreaId(Vec2(0, 0.5)), 10);
  const PlanResult result = planRoute(planner, Vec2(0.5, 0.5), Vec2(2.5, 0.5), 0, 1, 0.5);
  ASSERT_EQ(result.status, PlanStatus::Planned);
  ASSERT_EQ(result.route.size(), 3u);
  EXPECT_EQ(result.route[0].getId(), 10);
  EXPECT_EQ(result.route[2].getId(), 12);
  // Outside the three squares it holds nothing either, its own line included.
  EXPECT_EQ(planRoute(planner, Vec2(-5, 0.5), Vec2(2.5, 0.5), 0, 1, 0.5).status,
            PlanStatus::OutOfArea);
}

// The points lie in different boxes with no border between them, but planning compares ids: 7
// equals 7, so the result is start and goal with nothing between, not NoPath.
TEST(PlanRouteTest, TwoUnlinkedAreasSharingAnIdCountAsOne) {
  const RoutePlanner planner({box(7, 0), box(7, 1)}, 0.5, 0.341);
  const PlanResult result = planRoute(planner, Vec2(0.5, 0.5), Vec2(1.5, 0.5), 0, 1, 0.5);
  EXPECT_EQ(result.status, PlanStatus::Planned);
  EXPECT_TRUE(result.route.empty());
  EXPECT_EQ(result.waypoints.size(), 2u);
}

// These texts are compared character by character, line breaks included, so rewording one means
// changing it here too.
TEST(PlanRouteTest, StatusNamesAndStopTexts) {
  EXPECT_STREQ(toString(PlanStatus::Planned), "Planned");
  EXPECT_STREQ(toString(PlanStatus::OutOfArea), "OutOfArea");
  EXPECT_STREQ(toString(PlanStatus::NoPath), "NoPath");
  EXPECT_STREQ(kStatusSuccess, "Itinerix:SUCCESS");
  EXPECT_STREQ(kStatusFailed, "Itinerix:FAILED");
  std::ostringstream os;
  writeStopCount(os);
  writeStopDone(os);
  os << PlanStatus::NoPath;
  EXPECT_EQ(os.str(),
            "Number of Generated waypoints = 0\n"
            "An empty path was output to stop the robot.\n"
            "NoPath");
}

}  // namespace
}  // namespace itinerix
