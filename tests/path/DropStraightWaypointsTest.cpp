/*
 * Runs a table of waypoint lists through the straight-line filter and compares the survivors
 * exactly with the expected list. The first and last points stay, and a point between them goes
 * when it lies within 0.001 of the chord joining its two neighbours in the input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "path/DropStraightWaypoints.h"
#include "support/CaseName.h"

namespace itinerix {
namespace {

using itinerix::test::operator<<;

struct FilterCase {
  std::string name;
  std::vector<Vec2> input;
  std::vector<Vec2> expected;
};

class DropStraightWaypointsTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DropStraightWaypointsTest, KeepsOnlyBendsAgainstTheInputNeighbours) {
  const std::vector<Vec2> kept = dropStraightWaypoints(GetParam().input);
  const std::vector<Vec2>& expected = GetParam().expected;
  // Must stop the test on a mismatch, because the loop indexes both lists by the same k.
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k].x, expected[k].x) << k;
    EXPECT_EQ(kept[k].y, expected[k].y) << k;
  }
}

const double kNaN = std::nan("");

// In GentleCurve the chord around (1, 0.0009) runs from (0, 0) to (2, 0.0036) and passes at
// 0.0018, so the point is 0.0009 off and goes. Measured against the surviving ends, (2, 0.0036)
// would be 0.0036 off and stay, which is why the choice of neighbours matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropStraightWaypointsTest,
    ::testing::Values(
        FilterCase{"StraightRun", {{-2, 1}, {0, 1}, {2, 1}, {4, 1}, {6, 1}}, {{-2, 1}, {6, 1}}},
        FilterCase{
            "PointOnItsChord", {{-4, 3}, {0, 3}, {4, 0}, {8, -3}}, {{-4, 3}, {0, 3}, {8, -3}}},
        FilterCase{"ExactlyTheToleranceIsDropped", {{0, 0}, {1, 0.001}, {2, 0}}, {{0, 0}, {2, 0}}},
        FilterCase{"AboveTheToleranceIsKept",
                   {{0, 0}, {1, 0.0011}, {2, 0}},
                   {{0, 0}, {1, 0.0011}, {2, 0}}},
        FilterCase{
            "BeyondTheChordIsMeasuredToItsEnd", {{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {2, 0}, {1, 0}}},
        FilterCase{"GentleCurveIsDroppedPointByPoint",
                   {{0, 0}, {1, 0.0009}, {2, 0.0036}, {3, 0.0081}, {4, 0.0144}},
                   {{0, 0}, {4, 0.0144}}},
        FilterCase{"StartAndGoalOnly", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
        FilterCase{"OnePointComesBackTwice", {{1, 2}}, {{1, 2}, {1, 2}}},
        FilterCase{"NothingComesBackEmpty", {}, {}},
        // A NaN point is dropped, and so is its neighbour whose chord ends in it.
        FilterCase{
            "NaNPointsAreDropped", {{0, 0}, {1, 5}, {kNaN, kNaN}, {3, 0}}, {{0, 0}, {3, 0}}}),
    [](const auto& tp) { return tp.param.name; });

}  // namespace
}  // namespace itinerix
