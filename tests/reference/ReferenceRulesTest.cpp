// The reference planner's two rule sets on the maps where they part: the
// literal algorithm's faults and their mends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ReferencePlanRoute.h"
#include "ReferenceRoutePlanner.h"
#include "ReferenceRules.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

Area square(int id, double x0) { return Area(id, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}); }

// Unit squares 10, 11, 12 in a row, linked both ways, after `before`.
std::vector<Area> threeSquaresAfter(std::vector<Area> before) {
  std::vector<Area> areas = std::move(before);
  Area k = square(10, 0), l = square(11, 1), m = square(12, 2);
  const Line2 kl = Line2::fromPoints(Vec2(1, 0), Vec2(1, 1));
  const Line2 lm = Line2::fromPoints(Vec2(2, 0), Vec2(2, 1));
  k.addBorder(11, kl);
  l.addBorder(10, kl);
  l.addBorder(12, lm);
  m.addBorder(11, lm);
  areas.insert(areas.end(), {k, l, m});
  return areas;
}

// 10 records no border, 11 records the one towards 10.
std::vector<Area> borderOnlyInTheEnteredArea() {
  Area k = square(10, 0), l = square(11, 1);
  l.addBorder(10, Line2::fromPoints(Vec2(1, 0), Vec2(1, 1)));
  return {k, l};
}

struct RulesCase {
  std::string name;
  std::vector<Area> areas;
  Vec2 start;
  Vec2 goal;
  reference::Rules rules;
  PlanStatus status;
  std::vector<int> routeIds;
  std::vector<Vec2> waypoints;
};

class ReferenceRulesTest : public ::testing::TestWithParam<RulesCase> {};

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST_P(ReferenceRulesTest, PlansAsTheRulesSay) {
  const RulesCase& c = GetParam();
  const reference::RoutePlanner planner(c.areas, 0.5, 0.341, c.rules);
  const reference::Plan result = reference::planRoute(planner, c.start, c.goal, 0, 1, 0.5);
  EXPECT_EQ(result.status, c.status);
  std::vector<int> ids;
  for (const reference::Area& area : result.route) {
    ids.push_back(area.id);
  }
  EXPECT_EQ(ids, c.routeIds);
  ASSERT_EQ(result.waypoints.size(), c.waypoints.size());
  for (std::size_t k = 0; k < c.waypoints.size(); ++k) {
    EXPECT_TRUE(same(result.waypoints[k].x, c.waypoints[k].x)) << k;
    EXPECT_TRUE(same(result.waypoints[k].y, c.waypoints[k].y)) << k;
  }
}

using reference::Rules;
const Area kFlat(99, {{-10, 0.5}, {0, 0.5}, {10, 0.5}});

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceRulesTest,
    ::testing::Values(
        // Its corners on one line, the flat area first in the list holds
        // every point literally: start and goal "share" it.
        RulesCase{"ZeroSurfaceAreaLiterallyHoldsStartAndGoal", threeSquaresAfter({kFlat}),
                  Vec2(0.5, 0.5), Vec2(2.5, 0.5), Rules::Literal, PlanStatus::Planned, {},
                  {{0.5, 0.5}, {2.5, 0.5}}},
        RulesCase{"ZeroSurfaceAreaHoldsNothingMended", threeSquaresAfter({kFlat}), Vec2(0.5, 0.5),
                  Vec2(2.5, 0.5), Rules::Mended, PlanStatus::Planned, {10, 11, 12},
                  {{0.5, 0.5}, {2.5, 0.5}}},
        // A NaN start passes every edge test of the first area literally.
        RulesCase{"NaNStartLiterallyInTheFirstArea", threeSquaresAfter({}), Vec2(kNaN, 0.5),
                  Vec2(2.5, 0.5), Rules::Literal, PlanStatus::Planned, {10, 11, 12},
                  {{kNaN, 0.5}, {2.5, 0.5}}},
        RulesCase{"NaNStartLiesNowhereMended", threeSquaresAfter({}), Vec2(kNaN, 0.5),
                  Vec2(2.5, 0.5), Rules::Mended, PlanStatus::OutOfArea, {}, {}},
        // Literally the all-zero border: the robot is sent to the map origin.
        RulesCase{"BorderOfTheEnteredAreaLiterallyMissing", borderOnlyInTheEnteredArea(),
                  Vec2(0.5, 0.8), Vec2(1.5, 0.8), Rules::Literal, PlanStatus::Planned, {10, 11},
                  {{0.5, 0.8}, {0, 0}, {1.5, 0.8}}},
        RulesCase{"BorderOfTheEnteredAreaTakenMended", borderOnlyInTheEnteredArea(),
                  Vec2(0.5, 0.8), Vec2(1.5, 0.8), Rules::Mended, PlanStatus::Planned, {10, 11},
                  {{0.5, 0.8}, {1, 0.5}, {1.5, 0.8}}}),
    test::CaseName());

}  // namespace
}  // namespace itinerix
