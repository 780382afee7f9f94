#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H

#include "ReferenceRoutePlanner.h"
#include "path/PlanResult.h"

namespace itinerix {
namespace reference {

// The production planning branch run over the reference planner.
PlanResult planRoute(const RoutePlanner& planner, Vec2 start, Vec2 goal, double goalHeading,
                     double safetyRadius, double velocity);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPLANROUTE_H
