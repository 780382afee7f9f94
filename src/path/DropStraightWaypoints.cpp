/*
 * Thins a waypoint list by dropping interior points that lie nearly on the chord between their
 * neighbours.
 */
#include "path/DropStraightWaypoints.h"

#include "geometry/Line2.h"

namespace itinerix {

std::vector<Vec2> dropStraightWaypoints(std::vector<Vec2> waypoints) {
  std::vector<Vec2> kept;
  if (waypoints.empty()) {
    return kept;
  }
  kept.push_back(waypoints.front());
  for (std::size_t p = 1; p + 1 < waypoints.size(); ++p) {
    // The neighbours come from the input, not from kept, so a dropped point still shapes the next
    // test.
    const Line2 chord = Line2::fromPoints(waypoints[p - 1], waypoints[p + 1]);
    if (chord.linkToShortened(waypoints[p], 0).length() > kStraightnessTolerance) {
      kept.push_back(waypoints[p]);
    }
  }
  kept.push_back(waypoints.back());
  return kept;
}

}  // namespace itinerix
