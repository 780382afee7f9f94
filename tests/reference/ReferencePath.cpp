/*
 * Turns a route into poses by functions run in order: find the borders, place one waypoint on
 * each, drop the nearly straight ones, then add headings and velocities. Start and goal stay in
 * the waypoint list throughout, and the last two steps rely on having both.
 */
#include "ReferencePath.h"

#include <cmath>

namespace itinerix {
namespace reference {

namespace {

const double kStraightnessTolerance = 0.001;

Point farEnd(const Line& link) { return reversed(link).base; }

}  // namespace

std::vector<Line> bordersOfRoute(std::vector<Area> route, Rules rules) {
  std::vector<Line> borders;
  while (!route.empty()) {
    // A copy, since the erase below would invalidate a reference to the front.
    const Area leaving = route.front();
    route.erase(route.begin());
    if (route.empty()) {
      break;
    }
    const Area& entering = route.front();
    if (rules == Rules::Mended && !leaving.hasBorder(entering.id)) {
      borders.push_back(entering.getBorder(leaving.id));
    } else {
      borders.push_back(leaving.getBorder(entering.id));
    }
  }
  return borders;
}

std::vector<Point> placeWaypoints(std::vector<Line> borders, Point start, Point goal,
                                  double safetyRadius) {
  const std::size_t m = borders.size();
  std::vector<Point> w{start};
  for (const Line& border : borders) {
    w.push_back(midpoint(border));
  }
  w.push_back(goal);
  for (std::size_t j = 1; j < w.size() - 1; ++j) {
    // w[j] belongs to borders[j - 1]. A border with no room between the two margins leaves w[j] as
    // it is: the midpoint, or what the previous pass set.
    if (length(borders[j - 1]) <= 2 * safetyRadius) {
      continue;
    }
    // The last pass has no next border, so the goal in w[m + 1] is not moved.
    if (j < m) {
      w[j + 1] = farEnd(linkToShortened(borders[j], w[j - 1], safetyRadius));
    }
    // Aims straight at the next waypoint, then pulls the crossing inside the margins: on a border
    // from (0,0) to (0,10) with radius 1, a crossing at (0,12) becomes (0,9).
    const Point crossing = intersectionPoint(lineFromPoints(w[j - 1], w[j + 1]), borders[j - 1]);
    w[j] = farEnd(linkToShortened(borders[j - 1], crossing, safetyRadius));
  }
  return w;
}

std::vector<Point> dropStraightWaypoints(std::vector<Point> waypoints) {
  const std::size_t n = waypoints.size();
  std::vector<Point> result{waypoints[0]};
  for (std::size_t p = 1; p + 1 < n; ++p) {
    // Neighbours come from the input list, so dropping one waypoint does not affect the test of
    // the next.
    const Line chord = lineFromPoints(waypoints[p - 1], waypoints[p + 1]);
    if (length(linkToShortened(chord, waypoints[p], 0)) > kStraightnessTolerance) {
      result.push_back(waypoints[p]);
    }
  }
  result.push_back(waypoints[n - 1]);
  return result;
}

std::vector<Pose> buildPath(std::vector<Point> waypoints, double velocity, double goalHeading) {
  const std::size_t n = waypoints.size();
  std::vector<Pose> path(n - 1);
  // Repeating the goal keeps waypoints[i + 1] in range on the last pass; the heading computed
  // there is overwritten below.
  waypoints.push_back(waypoints[n - 1]);
  for (std::size_t i = 1; i <= n - 1; ++i) {
    const double h =
        std::atan2(waypoints[i + 1].y - waypoints[i].y, waypoints[i + 1].x - waypoints[i].x);
    path[i - 1] = Pose{waypoints[i].x, waypoints[i].y, h, std::cos(h) * velocity,
                       std::sin(h) * velocity, 0};
  }
  Pose& last = path[n - 2];
  last.heading = goalHeading;
  last.va = 0;
  last.vx = 0;
  last.vy = 0;
  return path;
}

}  // namespace reference
}  // namespace itinerix
