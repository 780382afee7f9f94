#ifndef ITINERIX_PATH_PLACEWAYPOINTS_H
#define ITINERIX_PATH_PLACEWAYPOINTS_H

#include <vector>

#include "geometry/Line2.h"
#include "geometry/Vec2.h"

namespace itinerix {

// [start, one crossing point per border, goal]. A border longer than
// 2 * safetyRadius gets the crossing of the chord between its neighbouring
// waypoints, kept safetyRadius from both ends; a shorter one keeps its
// midpoint or the look-ahead point set from the border before it. A chord
// parallel to its border gives a NaN waypoint.
std::vector<Vec2> placeWaypoints(std::vector<Line2> borders, Vec2 start, Vec2 goal,
                                 double safetyRadius);

}  // namespace itinerix

#endif  // ITINERIX_PATH_PLACEWAYPOINTS_H
