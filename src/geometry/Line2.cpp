/*
 * Links a point to a segment cut by a margin at both ends, through the foot of a perpendicular or
 * else through one end.
 */
#include "geometry/Line2.h"

namespace itinerix {

Line2 Line2::linkToShortened(Vec2 p, double margin) const {
  Vec2 u = direction;
  u.normalize();
  const Vec2 s(base.x + margin * u.x, base.y + margin * u.y);
  const Vec2 d(direction.x - 2.0 * margin * u.x, direction.y - 2.0 * margin * u.y);
  const Vec2 e(s.x + d.x, s.y + d.y);
  const Line2 shortened = fromBaseAndDirection(s.x, s.y, d.x, d.y);
  const Line2 perpendicular = fromBaseAndDirection(p.x, p.y, -d.y, d.x);
  const double t = perpendicular.intersectionParameter(shortened);
  const Vec2 f(t * (-d.y) + p.x, t * d.x + p.y);
  // The offsets from the two ends to the foot oppose each other only when it lies between them:
  // ends at 1 and 9 with the foot at 4 give 3 * -5 = -15.
  if ((f.x - s.x) * (f.x - e.x) + (f.y - s.y) * (f.y - e.y) < 0) {
    return fromBaseAndDirection(p.x, p.y, f.x - p.x, f.y - p.y);
  }
  const Vec2 toStart(s.x - p.x, s.y - p.y);
  const Vec2 toEnd((s.x - p.x) + d.x, (s.y - p.y) + d.y);
  if (toEnd.length() > toStart.length()) {
    return fromBaseAndDirection(p.x, p.y, toStart.x, toStart.y);
  }
  return fromBaseAndDirection(p.x, p.y, toEnd.x, toEnd.y);
}

}  // namespace itinerix
