#ifndef ITINERIX_PATH_BUILDPATH_H
#define ITINERIX_PATH_BUILDPATH_H

#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// One element of the published path: where to be, which way to face and the
// velocity along the map axes (va is the angular velocity).
struct PathPose {
  double x = 0;
  double y = 0;
  double heading = 0;
  double vx = 0;
  double vy = 0;
  double va = 0;
};

// One pose per waypoint after the start: facing the next waypoint at
// `velocity`, the goal last with goalHeading and zero velocities. Fewer than
// two waypoints give an empty path.
std::vector<PathPose> buildPath(std::vector<Vec2> waypoints, double velocity, double goalHeading);

}  // namespace itinerix

#endif  // ITINERIX_PATH_BUILDPATH_H
