/*
 * Turns short waypoint lists into poses and compares every field. The start gives no pose, a
 * middle waypoint faces the one after it and moves that way at the given speed, and the goal takes
 * the given heading with zero velocity. Comparison is exact where the arithmetic is, and within
 * 1e-15 where rounding enters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "path/BuildPath.h"

namespace itinerix {
namespace {

const double kVelocity = 0.5;
const double kGoalHeading = 1.0;

// Compares exactly, so it suits only poses whose values come out without rounding; a NaN field
// fails it, since NaN equals nothing.
void expectPose(const PathPose& pose, double x, double y, double heading, double vx, double vy) {
  EXPECT_EQ(pose.x, x);
  EXPECT_EQ(pose.y, y);
  EXPECT_EQ(pose.heading, heading);
  EXPECT_EQ(pose.vx, vx);
  EXPECT_EQ(pose.vy, vy);
  EXPECT_EQ(pose.va, 0);
}

TEST(BuildPathTest, EveryLegFacesTheNextWaypointAndTheGoalCarriesItsHeading) {
  const std::vector<PathPose> path = buildPath({{-4, 3}, {0, 3}, {8, -3}}, kVelocity, kGoalHeading);
  ASSERT_EQ(path.size(), 2u);
  // The leg (8, -6) has the direction (0.8, -0.6): the heading is the angle
  // of that direction, and the velocity is it times 0.5, to rounding.
  const PathPose& leg = path[0];
  EXPECT_EQ(leg.x, 0);
  EXPECT_EQ(leg.y, 3);
  EXPECT_NEAR(std::cos(leg.heading), 0.8, 1e-15);
  EXPECT_NEAR(std::sin(leg.heading), -0.6, 1e-15);
  EXPECT_NEAR(leg.vx, 0.4, 1e-15);
  EXPECT_NEAR(leg.vy, -0.3, 1e-15);
  EXPECT_EQ(leg.va, 0);
  expectPose(path[1], 8, -3, kGoalHeading, 0, 0);
}

TEST(BuildPathTest, StartAndGoalGiveTheGoalAlone) {
  const std::vector<PathPose> path = buildPath({{1, 1}, {5, 2}}, kVelocity, kGoalHeading);
  ASSERT_EQ(path.size(), 1u);
  expectPose(path[0], 5, 2, kGoalHeading, 0, 0);
}

// The heading must be +pi, not -pi: the sine is then about 1.2e-16, which leaves vy tiny but
// positive.
TEST(BuildPathTest, ALegAlongMinusXHasTheHeadingPi) {
  const std::vector<PathPose> path = buildPath({{0, 0}, {1, 0}, {0, 0}}, kVelocity, kGoalHeading);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].heading, M_PI);
  EXPECT_EQ(path[0].vx, -0.5);
  // The sine of the double nearest pi is not 0.
  EXPECT_EQ(path[0].vy, std::sin(M_PI) * kVelocity);
  EXPECT_GT(path[0].vy, 0);
}

TEST(BuildPathTest, CoincidentWaypointsFaceZeroAndNaNPropagates) {
  const std::vector<PathPose> same = buildPath({{0, 0}, {2, 2}, {2, 2}, {3, 3}}, kVelocity, 0.25);
  ASSERT_EQ(same.size(), 3u);
  // The leg from (2, 2) to (2, 2) has no direction; heading 0 turns the speed into (0.5, 0)
  // instead of NaN.
  expectPose(same[0], 2, 2, 0, kVelocity, 0);
  const std::vector<PathPose> bad = buildPath({{0, 0}, {std::nan(""), 1}, {3, 3}}, kVelocity, 0.25);
  EXPECT_TRUE(std::isnan(bad[0].heading));
  EXPECT_TRUE(std::isnan(bad[0].vx));
}

TEST(BuildPathTest, FewerThanTwoWaypointsGiveNoPath) {
  EXPECT_TRUE(buildPath({}, kVelocity, 0).empty());
  EXPECT_TRUE(buildPath({{1, 1}}, kVelocity, 0).empty());
}

}  // namespace
}  // namespace itinerix
