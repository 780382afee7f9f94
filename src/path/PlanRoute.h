#ifndef ITINERIX_PATH_PLANROUTE_H
#define ITINERIX_PATH_PLANROUTE_H

#include <ostream>
#include <vector>

#include "geometry/Line2.h"
#include "geometry/Vec2.h"
#include "path/BuildPath.h"
#include "planner/Area.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

enum class PlanStatus { Planned, OutOfArea, NoPath };

const char* toString(PlanStatus status);
std::ostream& operator<<(std::ostream& os, PlanStatus status);

// Everything one planning branch produces; only `status` is filled on failure.
struct PlanResult {
  PlanStatus status = PlanStatus::NoPath;
  std::vector<Area> route;
  std::vector<Line2> borders;
  std::vector<Vec2> waypoints;
  std::vector<PathPose> path;
};

// The whole planning branch over a built planner, for tools, benchmarks and
// tests: the start is located first and the goal only when the start was
// found; an empty route is a failure unless both points name the same area id.
PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity);

// The cycle's log for that outcome, from the "Compute Global Path" line on.
void writePlanLog(std::ostream& os, Vec2 start, Vec2 goal, const PlanResult& result);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLANROUTE_H
