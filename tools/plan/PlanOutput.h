#ifndef ITINERIX_TOOLS_PLAN_PLANOUTPUT_H
#define ITINERIX_TOOLS_PLAN_PLANOUTPUT_H

#include <ostream>

#include "PlanOptions.h"
#include "path/PlanRoute.h"

namespace itinerix {

// Human-readable result: the status, the chain of area ids and the path
// poses, numbers in the stream's default formatting.
void writePlanText(std::ostream& os, const PlanResult& result);

// One JSON object: status, inputs, route (area ids), borders (base and
// direction as the planner holds them), waypoints and path poses. Numbers read
// back bit for bit; non-finite ones are written as "nan", "inf", "-inf".
void writePlanJson(std::ostream& os, const PlanOptions& options, const PlanResult& result);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_PLAN_PLANOUTPUT_H
