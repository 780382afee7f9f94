#ifndef ITINERIX_GEOMETRY_POLYGONFORMULAS_H
#define ITINERIX_GEOMETRY_POLYGONFORMULAS_H

#include <cstddef>

namespace itinerix {

// Lowest corner-angle sum that an outline of n corners may have and still
// count as convex: (n - 2) * pi - n * tolerance. The tolerance is 0.0001 in
// single precision, widened.
double convexAngleSumBound(std::size_t cornerCount);

// Absolute area of the triangle (a, b, c) as the fan sums it: sqrt(z * z) / 2.
double triangleArea(double ax, double ay, double bx, double by, double cx, double cy);

}  // namespace itinerix

#endif  // ITINERIX_GEOMETRY_POLYGONFORMULAS_H
