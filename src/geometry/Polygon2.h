#ifndef ITINERIX_GEOMETRY_POLYGON2_H
#define ITINERIX_GEOMETRY_POLYGON2_H

#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// An area outline. It classifies itself once, at construction: only an outline
// that passes the convexity test gets a centroid and a surface, and only such
// an outline contains points.
struct Polygon2 {
  std::vector<Vec2> vertices;
  bool convex = false;
  Vec2 centroid;
  double surfaceArea = 0;

  explicit Polygon2(std::vector<Vec2> corners);

  // True when no edge's carrier line strictly separates p from the centroid;
  // points on the outline count as inside. Always false when not convex, when
  // the surface is 0 and for a non-finite p.
  bool contains(Vec2 p) const;
};

// Angle-sum test over the closed ring; fewer than 3 corners is not convex and
// a NaN angle sum counts as convex.
bool isConvex(const std::vector<Vec2>& corners);

// Sum of the absolute areas of the fan triangles (q0, q1, q2), (q0, q3, q2), ...
// added in that order; 0 for fewer than 3 corners.
double fanArea(const std::vector<Vec2>& corners);

// Mean of the corners, summed in list order from 0.
Vec2 vertexMean(const std::vector<Vec2>& corners);

}  // namespace itinerix

#endif  // ITINERIX_GEOMETRY_POLYGON2_H
