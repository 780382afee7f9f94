#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H

#include <ostream>
#include <vector>

#include "ReferenceArea.h"
#include "ReferenceGeometry.h"
#include "ReferencePath.h"
#include "ReferenceRoutePlanner.h"
#include "geometry/Vec2.h"
#include "path/PlanResult.h"

namespace itinerix {
namespace reference {

// What one planning branch gives; only `status` is filled on failure.
struct Plan {
  PlanStatus status = PlanStatus::NoPath;
  std::vector<Area> route;
  std::vector<Line> borders;
  std::vector<Point> waypoints;
  std::vector<Pose> path;
};

// The planning branch as first written over the reference planner, with the
// planner's rules: locate the start, then (when found) the goal; search; an
// empty route is a failure unless both points name the same id; then the
// borders, the waypoints, the filter and the path.
Plan planRoute(const RoutePlanner& planner, Point start, Point goal, double goalHeading,
               double safetyRadius, double velocity);
inline Plan planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                      double safetyRadius, double velocity) {
  return planRoute(planner, Point{start.x, start.y}, Point{goal.x, goal.y}, goalHeading,
                   safetyRadius, velocity);
}

// The branch's log from the "Compute Global Path" line on.
void writePlanLog(std::ostream& os, Point start, Point goal, const Plan& plan);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
