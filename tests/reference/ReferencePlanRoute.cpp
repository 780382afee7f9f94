#include "ReferencePlanRoute.h"

#include "path/BuildPath.h"
#include "path/DropStraightWaypoints.h"
#include "path/PlaceWaypoints.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace reference {

namespace {

// The first border of `area` towards `neighbourId`, scanning from the front.
bool firstBorder(const Area& area, int neighbourId, Line2& border) {
  for (const AreaBorder& entry : area.borders()) {
    if (entry.neighbourId == neighbourId) {
      border = entry.border;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<Line2> bordersOfRoute(std::vector<Area> route, Rules rules) {
  std::vector<Line2> borders;
  while (!route.empty()) {
    const Area leaving = route.front();
    route.erase(route.begin());
    if (route.empty()) {
      break;
    }
    Line2 border;
    if (!firstBorder(leaving, route.front().getId(), border) && rules == Rules::Mended) {
      firstBorder(route.front(), leaving.getId(), border);
    }
    borders.push_back(border);
  }
  return borders;
}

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
  result.borders = bordersOfRoute(result.route, planner.rules());
  result.waypoints =
      dropStraightWaypoints(placeWaypoints(result.borders, start, goal, safetyRadius));
  result.path = buildPath(result.waypoints, velocity, goalHeading);
  return result;
}

}  // namespace reference
}  // namespace itinerix
