#ifndef ITINERIX_PATH_PLANRESULT_H
#define ITINERIX_PATH_PLANRESULT_H

#include <ostream>
#include <vector>

#include "geometry/Line2.h"
#include "geometry/Vec2.h"
#include "path/BuildPath.h"
#include "planner/Area.h"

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

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLANRESULT_H
