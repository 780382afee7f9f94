/*
 * Places one crossing on each border between a start and a goal and compares the resulting list
 * with a table. A crossing is where a chord from the previous waypoint meets the border; the chord
 * aims at a look-ahead point on the following border, or at the goal when none follows. Since each
 * crossing starts the next chord, an error or a NaN travels down the list. The radius keeps
 * crossings away from the border's ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "path/PlaceWaypoints.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

Line2 segment(double x1, double y1, double x2, double y2) {
  return Line2::fromPoints(Vec2(x1, y1), Vec2(x2, y2));
}

// Two parallel borders, ten units long and centred on y = 0. With radius 1 the crossings are held
// between y = -4 and y = 4.
const Line2 kB0 = segment(0, -5, 0, 5);
const Line2 kB1 = segment(4, -5, 4, 5);
const double kNaN = std::nan("");

struct PlacementCase {
  std::string name;
  std::vector<Line2> borders;
  Vec2 start;
  Vec2 goal;
  double radius;
  std::vector<Vec2> expected;  // NaN components compare as NaN
};

class PlaceWaypointsTest : public ::testing::TestWithParam<PlacementCase> {};

// NaN never equals itself, so an expected NaN needs its own test; a NaN that was not expected
// still fails the exact comparison.
void expectSameDouble(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

TEST_P(PlaceWaypointsTest, OneCrossingPerBorderBetweenStartAndGoal) {
  const PlacementCase& c = GetParam();
  const std::vector<Vec2> w = placeWaypoints(c.borders, c.start, c.goal, c.radius);
  ASSERT_EQ(w.size(), c.expected.size());
  for (std::size_t k = 0; k < w.size(); ++k) {
    // Adds the waypoint's index to failure messages, which otherwise come from the shared helper
    // without saying which element differs.
    SCOPED_TRACE(k);
    expectSameDouble(w[k].x, c.expected[k].x);
    expectSameDouble(w[k].y, c.expected[k].y);
  }
}

// In LookAheadThenChord the first chord aims at (4, 3) on the second border and crosses the first
// at (0, 3); the second runs from there to (8, -3) and crosses x = 4 at y = 0. RadiusZero expects
// the same points because neither crossing comes near a border's end. In ParallelChordGivesNaN the
// chord stays on x = -4 and never meets x = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWaypointsTest,
    ::testing::Values(
        PlacementCase{"NoBorders", {}, Vec2(1, 2), Vec2(3, 4), 1, {{1, 2}, {3, 4}}},
        PlacementCase{
            "StraightThrough", {kB0}, Vec2(-4, 2), Vec2(4, 2), 1, {{-4, 2}, {0, 2}, {4, 2}}},
        // The chord crosses at (0, 5), outside the shortened border.
        PlacementCase{"ClampedToTheShortenedBorder",
                      {kB0},
                      Vec2(-4, 2),
                      Vec2(4, 8),
                      1,
                      {{-4, 2}, {0, 4}, {4, 8}}},
        PlacementCase{"ShortBorderKeepsItsMidpoint",
                      {segment(0, -0.75, 0, 0.75)},
                      Vec2(-4, 3),
                      Vec2(4, -7),
                      1,
                      {{-4, 3}, {0, 0}, {4, -7}}},
        PlacementCase{"LookAheadThenChord",
                      {kB0, kB1},
                      Vec2(-4, 3),
                      Vec2(8, -3),
                      1,
                      {{-4, 3}, {0, 3}, {4, 0}, {8, -3}}},
        PlacementCase{"RadiusZero",
                      {kB0, kB1},
                      Vec2(-4, 3),
                      Vec2(8, -3),
                      0,
                      {{-4, 3}, {0, 3}, {4, 0}, {8, -3}}},
        // The look-ahead onto the short border lands 0.5 beyond its end and stays.
        PlacementCase{"ShortBorderKeepsTheLookAhead",
                      {kB0, segment(4, 0, 4, 0.5)},
                      Vec2(-4, 3),
                      Vec2(8, 0.25),
                      1,
                      {{-4, 3}, {0, 2}, {4, 1}, {8, 0.25}}},
        PlacementCase{"ParallelChordGivesNaN",
                      {kB0},
                      Vec2(-4, 3),
                      Vec2(-4, -3),
                      1,
                      {{-4, 3}, {kNaN, kNaN}, {-4, -3}}},
        // The look-ahead (4, 3) coincides with the start: the chord has no
        // direction, the crossing is NaN, and the next chord starts from it.
        PlacementCase{"NaNPropagatesToTheNextBorder",
                      {kB0, kB1},
                      Vec2(4, 3),
                      Vec2(8, -3),
                      1,
                      {{4, 3}, {kNaN, kNaN}, {kNaN, kNaN}, {8, -3}}},
        // A zero-length (missing) border is short for any radius >= 0.
        PlacementCase{"MissingBorderKeepsItsMidpoint",
                      {Line2()},
                      Vec2(-4, 3),
                      Vec2(4, 3),
                      1,
                      {{-4, 3}, {0, 0}, {4, 3}}}),
    [](const auto& tp) { return tp.param.name; });

}  // namespace
}  // namespace itinerix
