#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPATH_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPATH_H

#include <vector>

#include "ReferenceArea.h"
#include "ReferenceGeometry.h"
#include "ReferenceRules.h"

namespace itinerix {
namespace reference {

// One element of the path: position, heading and velocities.
struct Pose {
  double x = 0;
  double y = 0;
  double heading = 0;
  double vx = 0;
  double vy = 0;
  double va = 0;
};

// The path stage as first written, step by step.
// Element k: route[k]'s first border towards route[k + 1]; when it records
// none, the all-zero line (Literal) or route[k + 1]'s first border towards
// route[k] (Mended).
std::vector<Line> bordersOfRoute(std::vector<Area> route, Rules rules);
std::vector<Point> placeWaypoints(std::vector<Line> borders, Point start, Point goal,
                                  double safetyRadius);
std::vector<Point> dropStraightWaypoints(std::vector<Point> waypoints);
std::vector<Pose> buildPath(std::vector<Point> waypoints, double velocity, double goalHeading);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPATH_H
