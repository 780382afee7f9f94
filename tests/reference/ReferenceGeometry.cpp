/*
 * Does the vector and line arithmetic behind the outline tests, the search costs and the waypoint
 * placement. Lines are directed and addressed by a parameter that is 0 at the base and 1 at the
 * far end. linkToShortened builds on the crossing calculation: it drops a perpendicular, then
 * chooses between its foot and the two ends.
 */
#include "ReferenceGeometry.h"

#include <cmath>

namespace itinerix {
namespace reference {

double length(Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Point normalized(Point v) {
  const double l = length(v);
  if (l == 0) {
    return v;
  }
  return Point{v.x / l, v.y / l};
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

Line lineFromBaseAndDirection(double bx, double by, double dx, double dy) {
  return Line{Point{dx, dy}, Point{bx, by}};
}

Line lineFromPoints(Point p1, Point p2) {
  return lineFromBaseAndDirection(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y);
}

double length(const Line& line) { return length(line.direction); }

Point midpoint(const Line& line) {
  return Point{0.5 * line.direction.x + line.base.x, 0.5 * line.direction.y + line.base.y};
}

Line reversed(const Line& line) {
  return lineFromBaseAndDirection(line.base.x + line.direction.x, line.base.y + line.direction.y,
                                  -line.direction.x, -line.direction.y);
}

double intersectionParameter(const Line& line, const Line& other) {
  // n is the unit normal of other and k its offset, so n.q + k is zero for q on other. For base
  // (0,0) and direction (4,0) against x = 1 run upwards, n is (-1,0), k is 1 and the result is
  // 0.25.
  const Point n = normalized(Point{-other.direction.y, other.direction.x});
  const double k = -(n.x * other.base.x + n.y * other.base.y);
  return -(n.x * line.base.x + n.y * line.base.y + k) /
         (n.x * line.direction.x + n.y * line.direction.y);
}

Point intersectionPoint(const Line& line, const Line& other) {
  const double t = intersectionParameter(line, other);
  return Point{t * line.direction.x + line.base.x, t * line.direction.y + line.base.y};
}

Line linkToShortened(const Line& segment, Point p, double margin) {
  const Point u = normalized(segment.direction);
  const Point s{segment.base.x + margin * u.x, segment.base.y + margin * u.y};
  const Point d{segment.direction.x - 2.0 * margin * u.x, segment.direction.y - 2.0 * margin * u.y};
  const Point e{s.x + d.x, s.y + d.y};
  const Line shortened = lineFromBaseAndDirection(s.x, s.y, d.x, d.y);
  const Line perpendicular = lineFromBaseAndDirection(p.x, p.y, -d.y, d.x);
  const double t = intersectionParameter(perpendicular, shortened);
  const Point f{t * (-d.y) + p.x, t * d.x + p.y};
  // The product is negative just when the foot lies between s and e. For (0,0) to (10,0), margin 1
  // and p (0,3), the foot (0,0) gives (-1)*(-9) = 9, so the nearer end s at (1,0) is taken.
  if ((f.x - s.x) * (f.x - e.x) + (f.y - s.y) * (f.y - e.y) < 0) {
    return lineFromBaseAndDirection(p.x, p.y, f.x - p.x, f.y - p.y);
  }
  const Point a{s.x - p.x, s.y - p.y};
  const Point b{(s.x - p.x) + d.x, (s.y - p.y) + d.y};
  if (length(b) > length(a)) {
    return lineFromBaseAndDirection(p.x, p.y, a.x, a.y);
  }
  return lineFromBaseAndDirection(p.x, p.y, b.x, b.y);
}

}  // namespace reference
}  // namespace itinerix
