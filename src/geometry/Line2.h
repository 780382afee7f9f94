#ifndef ITINERIX_GEOMETRY_LINE2_H
#define ITINERIX_GEOMETRY_LINE2_H

#include "geometry/Vec2.h"

namespace itinerix {

// A line in parametric form base + t * direction; as a segment it runs from
// base (t = 0) to base + direction (t = 1). The all-zero value stands for a
// missing border.
struct Line2 {
  Vec2 direction;
  Vec2 base;

  static Line2 fromBaseAndDirection(double bx, double by, double dx, double dy) {
    Line2 line;
    line.base = Vec2(bx, by);
    line.direction = Vec2(dx, dy);
    return line;
  }

  static Line2 fromPoints(Vec2 p1, Vec2 p2) {
    return fromBaseAndDirection(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y);
  }

  double length() const { return direction.length(); }
  void normalize() { direction.normalize(); }
  double dot(Vec2 v) const { return direction.dot(v); }
  double midX() const { return 0.5 * direction.x + base.x; }
  double midY() const { return 0.5 * direction.y + base.y; }
  Vec2 midpoint() const { return Vec2(midX(), midY()); }

  // The same segment run from its far end.
  Line2 reversed() const {
    return fromBaseAndDirection(base.x + direction.x, base.y + direction.y, -direction.x,
                                -direction.y);
  }

  // Parameter on this line where the carrier line of `other` crosses it. No
  // parallel test: a zero divisor gives the IEEE quotient (infinite or NaN).
  double intersectionParameter(const Line2& other) const {
    Vec2 n(-other.direction.y, other.direction.x);
    n.normalize();
    const double k = -(n.x * other.base.x + n.y * other.base.y);
    return -(n.x * base.x + n.y * base.y + k) / (n.x * direction.x + n.y * direction.y);
  }

  Vec2 intersectionPoint(const Line2& other) const {
    const double t = intersectionParameter(other);
    return Vec2(t * direction.x + base.x, t * direction.y + base.y);
  }

  // Shortest connection from p to this segment shortened by `margin` at both
  // ends. The result has base p; its far end (reversed().base) is the foot of
  // the perpendicular when that lies strictly inside the shortened segment,
  // else the nearer end of it (the far end on a tie or NaN). A segment shorter
  // than 2 * margin gives a shortened segment that runs backwards.
  Line2 linkToShortened(Vec2 p, double margin) const;
};

}  // namespace itinerix

#endif  // ITINERIX_GEOMETRY_LINE2_H
