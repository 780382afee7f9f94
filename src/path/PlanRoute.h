#ifndef ITINERIX_PATH_PLANROUTE_H
#define ITINERIX_PATH_PLANROUTE_H

#include <ostream>

#include "geometry/Vec2.h"
#include "path/PlanResult.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

// The whole planning branch over a built planner, for tools, benchmarks and
// tests: the start is located first and the goal only when the start was
// found; an empty route is a failure unless both points name the same area id.
PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity);

// The cycle's log for that outcome, from the "Compute Global Path" line on.
void writePlanLog(std::ostream& os, Vec2 start, Vec2 goal, const PlanResult& result);
// The same log after the "Compute Global Path" line: the waypoints or why
// there are none.
void writePlanOutcome(std::ostream& os, const PlanResult& result);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLANROUTE_H
