#include "path/PlanRoute.h"

#include "path/BordersOfRoute.h"
#include "path/BuildPath.h"
#include "path/DropStraightWaypoints.h"
#include "path/PlaceWaypoints.h"
#include "path/PlanLog.h"

namespace itinerix {

PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity) {
  PlanResult result;
  // The goal is located only when the start was found.
  if (planner.getAreaId(start) == kNoArea || planner.getAreaId(goal) == kNoArea) {
    result.status = PlanStatus::OutOfArea;
    return result;
  }
  result.route = planner.searchRoute(start, goal);
  // An empty route with equal ids: start and goal share one area (or two
  // areas that share an id).
  if (result.route.empty() && planner.getAreaId(start) != planner.getAreaId(goal)) {
    result.status = PlanStatus::NoPath;
    return result;
  }
  result.status = PlanStatus::Planned;
  result.borders = bordersOfRoute(result.route);
  result.waypoints =
      dropStraightWaypoints(placeWaypoints(result.borders, start, goal, safetyRadius));
  result.path = buildPath(result.waypoints, velocity, goalHeading);
  return result;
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
