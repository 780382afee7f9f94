/*
 * Seeds every border with its midpoint, then sweeps once from start to goal and moves the
 * waypoints of long borders.
 */
#include "path/PlaceWaypoints.h"

namespace itinerix {

std::vector<Vec2> placeWaypoints(std::vector<Line2> borders, Vec2 start, Vec2 goal,
                                 double safetyRadius) {
  std::vector<Vec2> w;
  w.reserve(borders.size() + 2);
  w.push_back(start);
  for (const Line2& border : borders) {
    w.push_back(border.midpoint());
  }
  w.push_back(goal);

  const std::size_t m = borders.size();
  for (std::size_t j = 1; j + 1 < w.size(); ++j) {
    const Line2& border = borders[j - 1];
    // A NaN length is refined like a long border.
    if (border.length() <= 2 * safetyRadius) {
      continue;
    }
    // The next waypoint is re-aimed from the previous one before the chord is drawn. At j == m the
    // next waypoint is the goal, which must stay fixed.
    if (j < m) {
      w[j + 1] = borders[j].linkToShortened(w[j - 1], safetyRadius).reversed().base;
    }
    const Vec2 crossing = Line2::fromPoints(w[j - 1], w[j + 1]).intersectionPoint(border);
    w[j] = border.linkToShortened(crossing, safetyRadius).reversed().base;
  }
  return w;
}

}  // namespace itinerix
