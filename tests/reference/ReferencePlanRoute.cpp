/*
 * Runs one planning request from two points to a path and prints the outcome as text. Failures
 * return early, before the later stages run; otherwise each stage feeds the next. The log reads
 * the status first, because a waypoint count exists only for a planned result.
 */
#include "ReferencePlanRoute.h"

namespace itinerix {
namespace reference {

namespace {

const int kNone = -1;

}  // namespace

Plan planRoute(const RoutePlanner& planner, Point start, Point goal, double goalHeading,
               double safetyRadius, double velocity) {
  Plan plan;
  if (planner.getAreaId(start) == kNone || planner.getAreaId(goal) == kNone) {
    plan.status = PlanStatus::OutOfArea;
    return plan;
  }
  plan.route = planner.searchRoute(start, goal);
  // The search also returns an empty route for two points in one area. That case goes on without
  // borders: the waypoints are start and goal, and the path is a single pose.
  if (plan.route.empty() && planner.getAreaId(start) != planner.getAreaId(goal)) {
    plan.status = PlanStatus::NoPath;
    return plan;
  }
  plan.status = PlanStatus::Planned;
  plan.borders = bordersOfRoute(plan.route, planner.rules());
  plan.waypoints = dropStraightWaypoints(placeWaypoints(plan.borders, start, goal, safetyRadius));
  plan.path = buildPath(plan.waypoints, velocity, goalHeading);
  return plan;
}

void writePlanLog(std::ostream& os, Point start, Point goal, const Plan& plan) {
  os << "Compute Global Path from ( " << start.x << ", " << start.y << " ) to ( " << goal.x
     << ", " << goal.y << " ).\n";
  if (plan.status == PlanStatus::OutOfArea) {
    os << "Generated no waypoints (Coordinate is out of area)\n";
    return;
  }
  if (plan.status == PlanStatus::NoPath) {
    os << "Generated no waypoints (no path)\n";
    return;
  }
  // Start and goal are not counted; a planned result holds at least these two, so the subtraction
  // cannot wrap.
  os << "Number of Generated waypoints = " << static_cast<unsigned long>(plan.waypoints.size() - 2)
     << std::endl;
  os << "route:\n";
  for (const Point& p : plan.waypoints) {
    os << "( " << p.x << ", " << p.y << " )\n";
  }
  os << std::endl;
}

}  // namespace reference
}  // namespace itinerix
