#include "geometry/Polygon2.h"

#include <cmath>
#include <utility>

#include "geometry/Line2.h"
#include "geometry/PolygonFormulas.h"

namespace itinerix {

namespace {

// Squared edge lengths kept in this range leave every product below far from
// overflow and underflow.
const double kLeastSquare = 1e-100;
const double kLargestSquare = 1e100;
// Every corner turns by more than about 1e-6 rad (sine squared above this).
const double kLeastSineSquared = 1e-12;

// True when a triangle or quadrilateral turns the same way at every corner by
// a clear angle. Such an outline is convex and simple: every corner angle lies
// in [1e-6, pi - 1e-6], so each normalised dot product stays off +-1 by far
// more than its rounding, the arc cosines carry errors below 1e-9 and sum to
// (n - 2) pi within that, which is above the bound (n - 2) pi - n * 1e-4. The
// angle-sum test would say convex; this decides it without the arc cosines.
// (With at most four corners, turning one way means winding once.)
bool turnsOneWayClearly(const std::vector<Vec2>& q) {
  const std::size_t n = q.size();
  int side = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 corner = q[i];
    const Vec2 previous = q[i == 0 ? n - 1 : i - 1];
    const Vec2 next = q[i + 1 == n ? 0 : i + 1];
    const double ux = previous.x - corner.x;
    const double uy = previous.y - corner.y;
    const double vx = next.x - corner.x;
    const double vy = next.y - corner.y;
    const double uu = ux * ux + uy * uy;
    const double vv = vx * vx + vy * vy;
    if (!(uu >= kLeastSquare && uu <= kLargestSquare && vv >= kLeastSquare &&
          vv <= kLargestSquare)) {
      return false;
    }
    const double cross = ux * vy - uy * vx;
    if (!(cross * cross >= kLeastSineSquared * uu * vv)) {
      return false;
    }
    const int s = cross > 0 ? 1 : -1;
    if (side != 0 && s != side) {
      return false;
    }
    side = s;
  }
  return true;
}

}  // namespace

Polygon2::Polygon2(std::vector<Vec2> corners) : vertices(std::move(corners)) {
  convex = isConvex(vertices);
  if (convex) {
    surfaceArea = fanArea(vertices);
    centroid = vertexMean(vertices);
  }
}

bool Polygon2::contains(Vec2 p) const {
  // A non-finite point makes every edge parameter NaN, which would pass every
  // edge test: such a point (a lost localisation, a broken goal) lies nowhere.
  // An outline of zero surface (its corners on one line) passes the angle
  // test, and every edge line holds its centroid, so no edge would ever
  // separate a point from it: it contains nothing instead of everything.
  if (!convex || surfaceArea == 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) {
    return false;
  }
  const Line2 toCentroid =
      Line2::fromBaseAndDirection(p.x, p.y, centroid.x - p.x, centroid.y - p.y);
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Line2 edge = Line2::fromPoints(vertices[i], vertices[i + 1 == n ? 0 : i + 1]);
    const double t = toCentroid.intersectionParameter(edge);
    if (t > 0 && t < 1) {
      return false;
    }
  }
  return true;
}

bool isConvex(const std::vector<Vec2>& corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return false;
  }
  if (n <= 4 && turnsOneWayClearly(corners)) {
    return true;
  }
  // Corner i of the ring q0..q(n-1), q0, q1 for i = 1..n, i.e. q1, ..., q(n-1), q0.
  // The edge towards the previous corner is the negated edge towards the next
  // corner of the step before: negation is exact, and where it flips the sign
  // of a zero the arc cosine of the dot product is the same.
  Line2 toNext = Line2::fromPoints(corners[0], corners[1]);
  toNext.normalize();
  double angleSum = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const Vec2 corner = corners[i % n];
    const Vec2 toPrevious(-toNext.direction.x, -toNext.direction.y);
    toNext = Line2::fromPoints(corner, corners[(i + 1) % n]);
    toNext.normalize();
    angleSum += std::acos(toPrevious.dot(toNext.direction));
  }
  return !(convexAngleSumBound(n) > angleSum);
}

double fanArea(const std::vector<Vec2>& corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return 0;
  }
  const Vec2 q0 = corners[0];
  double sum = triangleArea(q0.x, q0.y, corners[1].x, corners[1].y, corners[2].x, corners[2].y);
  for (std::size_t k = 3; k < n; ++k) {
    sum += triangleArea(q0.x, q0.y, corners[k].x, corners[k].y, corners[k - 1].x, corners[k - 1].y);
  }
  return sum;
}

Vec2 vertexMean(const std::vector<Vec2>& corners) {
  double sx = 0;
  double sy = 0;
  for (const Vec2& corner : corners) {
    sx += corner.x;
    sy += corner.y;
  }
  const double n = static_cast<double>(corners.size());
  return Vec2(sx / n, sy / n);
}

}  // namespace itinerix
