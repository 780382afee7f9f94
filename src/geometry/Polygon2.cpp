#include "geometry/Polygon2.h"

#include <cmath>
#include <utility>

#include "geometry/PolygonFormulas.h"
#include "geometry/Line2.h"

namespace itinerix {

Polygon2::Polygon2(std::vector<Vec2> corners) : vertices(std::move(corners)) {
  convex = isConvex(vertices);
  if (convex) {
    surfaceArea = fanArea(vertices);
    centroid = vertexMean(vertices);
  }
}

bool Polygon2::contains(Vec2 p) const {
  if (!convex) {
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
  // Corner i of the ring q0..q(n-1), q0, q1 for i = 1..n, i.e. q1, ..., q(n-1), q0.
  double angleSum = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const Vec2 corner = corners[i % n];
    Line2 toPrevious = Line2::fromPoints(corner, corners[i - 1]);
    Line2 toNext = Line2::fromPoints(corner, corners[(i + 1) % n]);
    toPrevious.normalize();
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
    sum += triangleArea(q0.x, q0.y, corners[k].x, corners[k].y, corners[k - 1].x,
                        corners[k - 1].y);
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
