#include "path/PlanRoute.h"

#include "path/PlanBranch.h"
#include "path/PlanLog.h"

namespace itinerix {

PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity) {
  return planBranch(planner, start, goal, goalHeading, safetyRadius, velocity);
}

void writePlanLog(std::ostream& os, Vec2 start, Vec2 goal, const PlanResult& result) {
  writePlanStart(os, start, goal);
  writePlanOutcome(os, result);
}

void writePlanOutcome(std::ostream& os, const PlanResult& result) {
  switch (result.status) {
    case PlanStatus::Planned:
      writeWaypoints(os, result.waypoints);
      return;
    case PlanStatus::OutOfArea:
      writeOutOfArea(os);
      return;
    case PlanStatus::NoPath:
      writeNoPath(os);
      return;
  }
}

}  // namespace itinerix
