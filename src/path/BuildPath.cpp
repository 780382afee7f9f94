/*
 * Converts waypoints into poses that each head along the leg leaving their waypoint, then
 * overwrites the last one as a standstill at the goal.
 */
#include "path/BuildPath.h"

#include <cmath>

namespace itinerix {

std::vector<PathPose> buildPath(std::vector<Vec2> waypoints, double velocity, double goalHeading) {
  std::vector<PathPose> path;
  const std::size_t n = waypoints.size();
  if (n < 2) {
    return path;
  }
  // The start gets no pose, so waypoint i lands in path[i - 1].
  path.resize(n - 1);
  // The goal repeated: its own leg is the null vector, heading atan2(0, 0) = 0.
  waypoints.push_back(waypoints.back());
  // At i = n - 1 the repeated goal keeps waypoints[i + 1] in range.
  for (std::size_t i = 1; i < n; ++i) {
    const double h =
        std::atan2(waypoints[i + 1].y - waypoints[i].y, waypoints[i + 1].x - waypoints[i].x);
    PathPose& pose = path[i - 1];
    pose.x = waypoints[i].x;
    pose.y = waypoints[i].y;
    pose.heading = h;
    pose.vx = std::cos(h) * velocity;
    pose.vy = std::sin(h) * velocity;
    pose.va = 0;
  }
  PathPose& last = path.back();
  last.heading = goalHeading;
  last.va = 0;
  last.vx = 0;
  last.vy = 0;
  return path;
}

}  // namespace itinerix
