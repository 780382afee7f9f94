/*
 * Judges an outline once, at construction, and then tests points against it. Convexity comes
 * first, because area and centroid are filled in only for a convex ring and the point test relies
 * on them. A non-convex outline contains no point.
 */
#include "ReferencePolygon2.h"

#include <cmath>
#include <utility>

namespace itinerix {
namespace reference {

namespace {

const double kPi = 3.14159265358979323846;
// 0.0001 as a single-precision number, widened.
const double kTolerance = static_cast<double>(0.0001f);

}  // namespace

Polygon2::Polygon2(std::vector<Point> corners, Rules outlineRules)
    : vertices(std::move(corners)), rules(outlineRules) {
  convex = isConvex(vertices);
  if (convex) {
    surfaceArea = fanArea(vertices);
    centroid = vertexMean(vertices);
  }
}

bool Polygon2::contains(Point p) const {
  if (!convex) {
    return false;
  }
  if (rules == Rules::Mended &&
      (surfaceArea == 0 || !std::isfinite(p.x) || !std::isfinite(p.y))) {
    return false;
  }
  const Line r = lineFromBaseAndDirection(p.x, p.y, centroid.x - p.x, centroid.y - p.y);
  std::vector<Point> ring = vertices;
  ring.push_back(vertices[0]);
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    // A crossing strictly between p and the centroid puts p outside. In the square (0,0) to (2,2),
    // p (4,1) meets x = 2 at t = 2/3 and is outside, while p (2,1) gives t = 0 there and stays
    // inside.
    const double t = intersectionParameter(r, lineFromPoints(ring[i], ring[i + 1]));
    if (t > 0 && t < 1) {
      return false;
    }
  }
  return true;
}

bool isConvex(std::vector<Point> corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return false;
  }
  std::vector<Point> w = corners;
  w.push_back(corners[0]);
  w.push_back(corners[1]);
  double sum = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const Point a = normalized(lineFromPoints(w[i], w[i - 1]).direction);
    const Point b = normalized(lineFromPoints(w[i], w[i + 1]).direction);
    // acos gives at most pi, so a 270 degree corner adds only 90 degrees and the sum falls pi
    // short of the (n - 2) * pi of a convex ring.
    sum += std::acos(dot(a, b));
  }
  const double count = static_cast<double>(n);
  // Written as a negation, so a NaN sum counts as convex.
  return !((count - 2) * kPi - count * kTolerance > sum);
}

double fanArea(std::vector<Point> corners) {
  const std::size_t n = corners.size();
  if (n < 3) {
    return 0;
  }
  if (n == 3) {
    const Point q0 = corners[0], q1 = corners[1], q2 = corners[2];
    const double z = (q1.x - q0.x) * (q2.y - q0.y) - (q2.x - q0.x) * (q1.y - q0.y);
    // The root of the square drops the sign, so either winding gives the same area.
    return std::sqrt(z * z) / 2.0;
  }
  const std::vector<Point> triangle{corners[0], corners[n - 1], corners[n - 2]};
  corners.pop_back();
  // The rest is summed before the triangle; another order could round differently.
  const double rest = fanArea(corners);
  return rest + fanArea(triangle);
}

Point vertexMean(std::vector<Point> corners) {
  double sx = 0;
  double sy = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    sx += corners[i].x;
    sy += corners[i].y;
  }
  return Point{sx / static_cast<double>(corners.size()), sy / static_cast<double>(corners.size())};
}

}  // namespace reference
}  // namespace itinerix
