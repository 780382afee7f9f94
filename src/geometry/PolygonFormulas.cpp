/*
 * Supplies two scalar formulas for polygons: the lowest angle sum that still counts as convex and
 * the unsigned area of a triangle.
 */
#include "geometry/PolygonFormulas.h"

#include <cmath>

namespace itinerix {

namespace {
const double kPi = 3.14159265358979323846;
const double kAngleTolerance = static_cast<double>(0.0001f);
}  // namespace

double convexAngleSumBound(std::size_t cornerCount) {
  const double n = static_cast<double>(cornerCount);
  // For n = 4 this is 2 * pi - 0.0004, about 6.28279.
  return (n - 2) * kPi - n * kAngleTolerance;
}

double triangleArea(double ax, double ay, double bx, double by, double cx, double cy) {
  const double z = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
  return std::sqrt(z * z) / 2.0;
}

}  // namespace itinerix
