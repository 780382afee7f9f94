#ifndef ITINERIX_TOOLS_PLAN_PLANOUTPUT_H
#define ITINERIX_TOOLS_PLAN_PLANOUTPUT_H

#include <ostream>
#include <string>

#include "PlanOptions.h"
#include "path/PlanRoute.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

// Which of start and goal lie outside every area of the planner's map, as
// "the start ( 100, 100 )", "the goal ( 11, 0 )" or both; empty when neither.
std::string outsideEveryArea(const RoutePlanner& planner, Vec2 start, Vec2 goal);

// Human-readable result: the status (for OutOfArea followed by a line
// naming outside, when given), the chain of area ids and the path poses,
// numbers in the stream's default formatting.
void writePlanText(std::ostream& os, const PlanResult& result, const std::string& outside = "");

// One JSON object: status, inputs, route (area ids), borders (base and
// direction as the planner holds them), waypoints and path poses. Numbers read
// back bit for bit; non-finite ones are written as "nan", "inf", "-inf".
void writePlanJson(std::ostream& os, const PlanOptions& options, const PlanResult& result);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_PLAN_PLANOUTPUT_H
