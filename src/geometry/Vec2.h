#ifndef ITINERIX_GEOMETRY_VEC2_H
#define ITINERIX_GEOMETRY_VEC2_H

#include <cmath>

namespace itinerix {

// A point or free vector in map units. Any pair of doubles is valid.
struct Vec2 {
  double x = 0;
  double y = 0;

  Vec2() = default;
  Vec2(double xValue, double yValue) : x(xValue), y(yValue) {}

  double length() const { return std::sqrt(x * x + y * y); }

  // A zero vector stays zero; a NaN length is divided through like any other.
  void normalize() {
    const double l = length();
    if (l == 0) {
      return;
    }
    x /= l;
    y /= l;
  }

  double dot(Vec2 v) const { return x * v.x + y * v.y; }
};

}  // namespace itinerix

#endif  // ITINERIX_GEOMETRY_VEC2_H
