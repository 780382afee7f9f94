#include "ReferencePlanRoute.h"

#include "path/PlanBranch.h"

namespace itinerix {
namespace reference {

PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity) {
  return planBranch(planner, start, goal, goalHeading, safetyRadius, velocity);
}

}  // namespace reference
}  // namespace itinerix
