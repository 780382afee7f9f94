#ifndef ITINERIX_BENCH_PLANNER_BENCHMAPS_H
#define ITINERIX_BENCH_PLANNER_BENCHMAPS_H

#include <vector>

#include "ZUV.hh"
#include "geometry/Vec2.h"

namespace itinerix {
namespace bench {

// A generated grid map of `areaCount` cells (jittered, populated, 2% of the
// cells crowded beyond the default speed limit), built once per size.
const ZUV::TimedAreaInfo& gridReply(int areaCount);

// Centres of the first and the last cell: a route across the whole map.
Vec2 firstCellCentre(const ZUV::TimedAreaInfo& reply);
Vec2 lastCellCentre(const ZUV::TimedAreaInfo& reply);

// Points spread over the map's bounding box, some outside it.
std::vector<Vec2> queryPoints(const ZUV::TimedAreaInfo& reply, int count);

// Default configuration of the component.
constexpr double kVelocity = 0.5;
constexpr double kConstB = 0.341;
constexpr double kSafetyRadius = 1.0;

}  // namespace bench
}  // namespace itinerix

#endif  // ITINERIX_BENCH_PLANNER_BENCHMAPS_H
