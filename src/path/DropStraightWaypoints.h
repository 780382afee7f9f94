#ifndef ITINERIX_PATH_DROPSTRAIGHTWAYPOINTS_H
#define ITINERIX_PATH_DROPSTRAIGHTWAYPOINTS_H

#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// Distance above which an interior waypoint counts as a bend, in map units.
constexpr double kStraightnessTolerance = 0.001;

// First point, the interior points farther than kStraightnessTolerance
// (strictly; NaN drops) from the chord between their two input neighbours,
// last point. One point comes back twice; an empty list comes back empty.
std::vector<Vec2> dropStraightWaypoints(std::vector<Vec2> waypoints);

}  // namespace itinerix

#endif  // ITINERIX_PATH_DROPSTRAIGHTWAYPOINTS_H
