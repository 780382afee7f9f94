#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H

#include <vector>

#include "ReferenceRoutePlanner.h"
#include "ReferenceRules.h"
#include "path/PlanResult.h"

namespace itinerix {
namespace reference {

// The planning branch as first written over the reference planner, with the
// planner's rules: locate the start, then the goal; search; an empty route
// is a failure unless both points name the same id; then the borders, the
// waypoints, the filter and the path.
PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity);

// Element k: route[k]'s first border towards route[k + 1]; when it records
// none, the all-zero line (Literal) or route[k + 1]'s first border towards
// route[k] (Mended).
std::vector<Line2> bordersOfRoute(std::vector<Area> route, Rules rules);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
