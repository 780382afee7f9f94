/*
 * Builds the outgoing message from waypoints, a speed and a goal pose, and checks that its
 * elements match the poses of buildPath while the stamp, id and error list stay at zero or empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "path/BuildPath.h"
#include "path/PathMessage.h"

namespace itinerix {
namespace {

// The position (99, 99) lies on no waypoint used here, so a message that took the goal's position
// from this pose would fail the checks.
RTC::Pose2D goalPose(double heading) {
  RTC::Pose2D pose;
  pose.position.x = 99;
  pose.position.y = 99;
  pose.heading = heading;
  return pose;
}

TEST(PathMessageTest, CarriesThePathWithZeroStampAndEmptyLists) {
  const VEQ::TimedPoseVel2DSeq message =
      buildPathMessage({{-4, 3}, {0, 3}, {8, -3}}, 0.5, goalPose(1.0));
  EXPECT_EQ(message.tm.sec, 0u);
  EXPECT_EQ(message.tm.nsec, 0u);
  EXPECT_EQ(message.id.length(), 0u);
  EXPECT_EQ(message.error.length(), 0u);
  // Three waypoints give two elements, as the start has none; the assertion also guards the
  // indexing below.
  ASSERT_EQ(message.data.length(), 2u);
  // The record carries buildPath's poses unchanged.
  const PathPose leg = buildPath({{-4, 3}, {0, 3}, {8, -3}}, 0.5, 1.0)[0];
  EXPECT_EQ(message.data[0].pose.position.x, 0);
  EXPECT_EQ(message.data[0].pose.position.y, 3);
  EXPECT_EQ(message.data[0].pose.heading, leg.heading);
  EXPECT_EQ(message.data[0].velocities.vx, leg.vx);
  EXPECT_EQ(message.data[0].velocities.vy, leg.vy);
  EXPECT_EQ(message.data[0].velocities.va, 0);
  // The goal's own position comes from the waypoints, its heading from the goal pose.
  EXPECT_EQ(message.data[1].pose.position.x, 8);
  EXPECT_EQ(message.data[1].pose.position.y, -3);
  EXPECT_EQ(message.data[1].pose.heading, 1.0);
  EXPECT_EQ(message.data[1].velocities.vx, 0);
  EXPECT_EQ(message.data[1].velocities.vy, 0);
  EXPECT_EQ(message.data[1].velocities.va, 0);
}

// The shortest route: the single element is the goal, and its negative heading is passed on
// without being wrapped.
TEST(PathMessageTest, StartAndGoalGiveOneElement) {
  const VEQ::TimedPoseVel2DSeq message = buildPathMessage({{0, 0}, {1, 1}}, 0.5, goalPose(-2));
  ASSERT_EQ(message.data.length(), 1u);
  EXPECT_EQ(message.data[0].pose.heading, -2);
}

}  // namespace
}  // namespace itinerix
