#include "ReferencePolygon2.h"

#include <cmath>
#include <utility>

#include "geometry/Line2.h"
#include "geometry/PolygonFormulas.h"

namespace itinerix {
namespace reference {

Polygon2::Polygon2(std::vector<Vec2> corners, Rules outlineRules)
    : vertices(std::move(corners)), rules(outlineRules) {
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
  if (rules == Rules::Mended &&
      (surfaceArea == 0 || !std::isfinite(p.x) || !std::isfinite(p.y))) {
    return false;
  }
  const Line2 r = Line2::fromBaseAndDirection(p.x, p.y, centroid.x - p.x, centroid.y - p.y);
  std::vector<Vec2> ring = vertices;
  ring.push_back(vertices[0]);
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double t = r.intersectionParameter(Line2::fromPoints(ring[i], ring[i + 1]));
    if (t > 0 && t < 1) {
      return false;
    }
  }
  return true;
}

bool isConvex(std::vector<Vec2> corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return false;
  }
  std::vector<Vec2> w = corners;
  w.push_back(corners[0]);
  w.push_back(corners[1]);
  double sum = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    Line2 a = Line2::fromPoints(w[i], w[i - 1]);
    Line2 b = Line2::fromPoints(w[i], w[i + 1]);
    a.normalize();
    b.normalize();
    sum += std::acos(a.dot(b.direction));
  }
  return !(convexAngleSumBound(n) > sum);
}

double fanArea(std::vector<Vec2> corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return 0;
  }
  if (n == 3) {
    return triangleArea(corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x,
                        corners[2].y);
  }
  const std::vector<Vec2> triangle{corners[0], corners[n - 1], corners[n - 2]};
  corners.pop_back();
  const double rest = fanArea(corners);
  return rest + fanArea(triangle);
}

Vec2 vertexMean(std::vector<Vec2> corners) {
  double sx = 0;
  double sy = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    sx += corners[i].x;
    sy += corners[i].y;
  }
  return Vec2(sx / static_cast<double>(corners.size()), sy / static_cast<double>(corners.size()));
}

}  // namespace reference
}  // namespace itinerix
