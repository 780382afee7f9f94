#include "path/PlanRoute.h"

#include <utility>

#include "path/BordersOfRoute.h"
#include "path/DropStraightWaypoints.h"
#include "path/PlaceWaypoints.h"
#include "path/PlanLog.h"

namespace itinerix {

const char* toString(PlanStatus status) {
  switch (status) {
    case PlanStatus::Planned:
      return "Planned";
    case PlanStatus::OutOfArea:
      return "OutOfArea";
    case PlanStatus::NoPath:
      return "NoPath";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& os, PlanStatus status) { return os << toString(status); }

PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity) {
  PlanResult result;
  if (planner.getAreaId(start) == kNoArea || planner.getAreaId(goal) == kNoArea) {
    result.status = PlanStatus::OutOfArea;
    return result;
  }
  result.route = planner.searchRoute(start, goal);
  if (result.route.empty() && planner.getAreaId(start) != planner.getAreaId(goal)) {
    result.status = PlanStatus::NoPath;
    return result;
  }
  result.status = PlanStatus::Planned;
  result.borders = bordersOfRoute(result.route);
  result.waypoints = dropStraightWaypoints(placeWaypoints(result.borders, start, goal, safetyRadius));
  result.path = buildPath(result.waypoints, velocity, goalHeading);
  return result;
}

void writePlanLog(std::ostream& os, Vec2 start, Vec2 goal, const PlanResult& result) {
  writePlanStart(os, start, goal);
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
