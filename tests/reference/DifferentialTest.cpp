// Production planner against the retained literal one, bit for bit, over
// generated maps of every damaged family. The two share no computing code:
// the reference has its own geometry, outlines, areas, search and path stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "MapFamilies.h"
#include "ReferencePlanRoute.h"
#include "ReferencePolygon2.h"
#include "ReferenceRoutePlanner.h"
#include "ReferenceSearchState.h"
#include "path/PlaceWaypoints.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"
#include "planner/SearchState.h"

namespace itinerix {
namespace {

// Copying the bytes reads the representation without breaking the aliasing rules. Unlike ==, it
// separates 0.0 from -0.0.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Equal bits, or NaN on both sides: IEEE leaves the sign and payload of a
// produced NaN open and the compiler may commute the operands of + and *, so
// only NaN-ness is a result. Every non-NaN value, the sign of zero included,
// must match exactly.
::testing::AssertionResult sameBits(double a, double b, const char* what) {
  if (bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << ": " << a << " vs " << b;
}

// The text of the first argument becomes the label in the failure message, so pass the production
// value first.
#define EXPECT_SAME_BITS(a, b) EXPECT_TRUE(sameBits((a), (b), #a))

void expectSamePoint(Vec2 a, reference::Point b) {
  EXPECT_SAME_BITS(a.x, b.x);
  EXPECT_SAME_BITS(a.y, b.y);
}

// Compares the stored form, not the set of points: the same segment run backwards counts as a
// difference.
void expectSameLine(const Line2& a, const reference::Line& b) {
  expectSamePoint(a.direction, b.direction);
  expectSamePoint(a.base, b.base);
}

void expectSameArea(const Area& a, const reference::Area& b) {
  EXPECT_EQ(a.getId(), b.id);
  EXPECT_EQ(a.population, b.population);
  // The size check must be fatal, because the loop indexes both lists with one counter. It leaves
  // only this helper; the caller carries on until it looks at HasFailure.
  ASSERT_EQ(a.vertices.size(), b.outline.vertices.size());
  for (std::size_t k = 0; k < a.vertices.size(); ++k) {
    expectSamePoint(a.vertices[k], b.outline.vertices[k]);
  }
  ASSERT_EQ(a.borders().size(), b.links.size());
  for (std::size_t k = 0; k < a.borders().size(); ++k) {
    // Entries are compared position by position, so the order of the borders has to match as well.
    EXPECT_EQ(a.borders()[k].neighbourId, b.links[k].neighbourId);
    expectSameLine(a.borders()[k].border, b.links[k].border);
  }
}

// Covers what each side computes from the corners; the corners themselves are compared in
// expectSameArea.
void expectSameOutline(const Polygon2& production, const reference::Polygon2& literal) {
  EXPECT_EQ(production.convex, literal.convex);
  EXPECT_SAME_BITS(production.surfaceArea, literal.surfaceArea);
  expectSamePoint(production.centroid, literal.centroid);
}

// Goes through the plan in the order it is built: areas, borders, waypoints, then path. The first
// mismatch reported therefore points to the earliest stage that differs.
void expectSameResult(const PlanResult& a, const reference::Plan& b) {
  EXPECT_EQ(a.status, b.status);
  ASSERT_EQ(a.route.size(), b.route.size());
  for (std::size_t k = 0; k < a.route.size(); ++k) {
    expectSameArea(a.route[k], b.route[k]);
  }
  ASSERT_EQ(a.borders.size(), b.borders.size());
  for (std::size_t k = 0; k < a.borders.size(); ++k) {
    expectSameLine(a.borders[k], b.borders[k]);
  }
  ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
  for (std::size_t k = 0; k < a.waypoints.size(); ++k) {
    expectSamePoint(a.waypoints[k], b.waypoints[k]);
  }
  ASSERT_EQ(a.path.size(), b.path.size());
  for (std::size_t k = 0; k < a.path.size(); ++k) {
    EXPECT_SAME_BITS(a.path[k].x, b.path[k].x);
    EXPECT_SAME_BITS(a.path[k].y, b.path[k].y);
    EXPECT_SAME_BITS(a.path[k].heading, b.path[k].heading);
    EXPECT_SAME_BITS(a.path[k].vx, b.path[k].vx);
    EXPECT_SAME_BITS(a.path[k].vy, b.path[k].vy);
    EXPECT_SAME_BITS(a.path[k].va, b.path[k].va);
  }
}

void expectSameSearch(const SearchState& a, const reference::SearchState& b) {
  EXPECT_EQ(a.startIndex, b.startIndex);
  EXPECT_EQ(a.goalIndex, b.goalIndex);
  ASSERT_EQ(a.nodes.size(), b.nodes.size());
  // Covers areas the search never reached too, so both sides must also agree on the initial cost,
  // estimate and parent.
  for (std::size_t k = 0; k < a.nodes.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a.isOpen(k), b.nodes[k].open);
    EXPECT_EQ(a.isClosed(k), b.nodes[k].closed);
    EXPECT_SAME_BITS(a.nodes[k].cost, b.nodes[k].cost);
    EXPECT_SAME_BITS(a.nodes[k].estimate, b.nodes[k].estimate);
    EXPECT_EQ(a.nodes[k].parent, b.nodes[k].parent);
  }
}

reference::Point pointOf(Vec2 p) { return reference::Point{p.x, p.y}; }

// The two overloads give each planner's log as text through its own writer, so that the strings
// can be compared directly.
std::string logOf(Vec2 start, Vec2 goal, const PlanResult& result) {
  std::ostringstream os;
  writePlanLog(os, start, goal, result);
  return os.str();
}

std::string logOf(Vec2 start, Vec2 goal, const reference::Plan& plan) {
  std::ostringstream os;
  reference::writePlanLog(os, pointOf(start), pointOf(goal), plan);
  return os.str();
}

// Upper bound of the seeds over all families together, not per family. The test steps through it
// by kFamilyCount.
const std::uint32_t kScenarios = 2000;

// One case per map family, so that the families run side by side.
class DifferentialTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DifferentialTest, ProductionPlannerMatchesTheLiteralOneBitForBit) {
  // A fixed seed per family repeats the same pairs on every run with one standard library. The
  // distributions that draw from it may give other values with another library.
  std::mt19937 pairs(7 + GetParam());
  // makeScenario picks the family from seed % kFamilyCount, so this stride stays within one family
  // while the maps vary.
  for (std::uint32_t seed = GetParam(); seed < kScenarios; seed += reference::kFamilyCount) {
    const reference::Scenario s = reference::makeScenario(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (" + s.family + ")");
    const RoutePlanner production(s.areas, s.robotVelocity, s.constB);
    const reference::RoutePlanner literal(s.areas, s.robotVelocity, s.constB,
                                          reference::Rules::Mended);

    for (std::size_t i = 0; i < s.areas.size(); ++i) {
      expectSameOutline(production.areas()[i], literal.areas()[i].outline);
    }
    for (const Vec2& p : s.points) {
      // Fatal, because a wrong lookup would make the later comparisons start from different areas.
      ASSERT_EQ(production.getAreaIndex(p), literal.getAreaIndex(p)) << p.x << ", " << p.y;
      ASSERT_EQ(production.getAreaId(p), literal.getAreaId(pointOf(p)));
    }
    // size() - 1 would wrap around on an empty list. makeScenario adds twelve random points to
    // every scenario and trims only lists longer than 40, so there is something to pick.
    std::uniform_int_distribution<std::size_t> pick(0, s.points.size() - 1);
    for (int k = 0; k < 25; ++k) {
      // Points are drawn with replacement, so start and goal may coincide or share an area.
      const Vec2 start = s.points[pick(pairs)];
      const Vec2 goal = s.points[pick(pairs)];
      const int startIndex = literal.getAreaIndex(start);
      const int goalIndex = literal.getAreaIndex(goal);
      // Node states are compared only for two points in different areas. Other pairs still go
      // through planRoute below, where status and results must match.
      if (startIndex != kNoArea && goalIndex != kNoArea && startIndex != goalIndex) {
        expectSameSearch(production.search(start, goal),
                         literal.search(pointOf(start), pointOf(goal)));
      }
      const PlanResult fast =
          planRoute(production, start, goal, s.goalHeading, s.safetyRadius, s.robotVelocity);
      const reference::Plan slow = reference::planRoute(literal, start, goal, s.goalHeading,
                                                   s.safetyRadius, s.robotVelocity);
      expectSameResult(fast, slow);
      EXPECT_EQ(logOf(start, goal, fast), logOf(start, goal, slow));
      // Stops this family at its first differing pair instead of repeating similar failures for
      // the remaining seeds. The other families run as separate cases.
      if (::testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

// Range leaves out its upper end, so the parameters run from 0 to kFamilyCount - 1, one for each
// remainder.
INSTANTIATE_TEST_SUITE_P(Families, DifferentialTest,
                         ::testing::Range(std::uint32_t{0}, reference::kFamilyCount),
                         [](const ::testing::TestParamInfo<std::uint32_t>& family) {
                           // The parameter also serves as a seed and yields its own family's name.
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // or underscores.
                           return reference::makeScenario(family.param).family;
                         });

TEST(MapFamiliesTest, FamiliesReachEveryOutcome) {
  // Guards the generator: the comparison above must see routes, failures and
  // NaN waypoints, not only trivial cases.
  int planned = 0, outOfArea = 0, noPath = 0, nanWaypoints = 0, longRoutes = 0;
  // Every third seed gives 667 scenarios, enough for the counts below at a fraction of the cost.
  for (std::uint32_t seed = 0; seed < kScenarios; seed += 3) {
    const reference::Scenario s = reference::makeScenario(seed);
    const RoutePlanner planner(s.areas, s.robotVelocity, s.constB);
    // Takes disjoint neighbours (0, 1), (2, 3) and so on; the k + 1 test drops the last point of
    // an odd list.
    for (std::size_t k = 0; k + 1 < s.points.size(); k += 2) {
      const PlanResult r = planRoute(planner, s.points[k], s.points[k + 1], 0, s.safetyRadius, 0.5);
      // The comparison adds 1 or 0 to the counter.
      planned += r.status == PlanStatus::Planned;
      outOfArea += r.status == PlanStatus::OutOfArea;
      noPath += r.status == PlanStatus::NoPath;
      longRoutes += r.route.size() >= 5;
      // Places the waypoints again from the plan's borders, whatever its status, so pairs without
      // a plan are counted here as well.
      for (const Vec2& w :
           placeWaypoints(r.borders, s.points[k], s.points[k + 1], s.safetyRadius)) {
        nanWaypoints += std::isnan(w.x);
      }
    }
  }
  // These are lower bounds, not exact counts. A change to the generator may move the numbers, but
  // each outcome has to stay common enough for the comparison to exercise it.
  EXPECT_GT(planned, 1000);
  EXPECT_GT(outOfArea, 100);
  EXPECT_GT(noPath, 100);
  EXPECT_GT(longRoutes, 100);
  EXPECT_GT(nanWaypoints, 10);
}

}  // namespace
}  // namespace itinerix
