#ifndef ITINERIX_PATH_PLANBRANCH_H
#define ITINERIX_PATH_PLANBRANCH_H

#include <utility>

#include "path/BordersOfRoute.h"
#include "path/BuildPath.h"
#include "path/DropStraightWaypoints.h"
#include "path/PlaceWaypoints.h"
#include "path/PlanResult.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

// The planning branch over any planner with getAreaId and searchRoute, so
// that a retained reference planner runs exactly the same steps.
template <class Planner>
PlanResult planBranch(const Planner& planner, Vec2 start, Vec2 goal, double goalHeading,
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

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLANBRANCH_H
