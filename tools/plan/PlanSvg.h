#ifndef ITINERIX_TOOLS_PLAN_PLANSVG_H
#define ITINERIX_TOOLS_PLAN_PLANSVG_H

#include <ostream>
#include <string>
#include <vector>

#include "PlanOptions.h"
#include "path/PlanRoute.h"
#include "planner/Area.h"

namespace itinerix {

// A picture of one planning run: the areas shaded by crowd density under the
// run's velocity and ConstB (unusable and crowded-to-a-standstill areas
// hatched), their ids, the links' borders, the chain of areas found, the
// borders crossed, the waypoints, the path, start, goal with its heading, and
// a legend. Non-finite coordinates are left out of the drawing.
void writePlanSvg(std::ostream& os, const std::string& title, const std::vector<Area>& areas,
                  const PlanOptions& options, const PlanResult& result);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_PLAN_PLANSVG_H
