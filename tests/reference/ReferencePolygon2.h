#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H

#include <vector>

#include "ReferenceGeometry.h"
#include "ReferenceRules.h"

namespace itinerix {
namespace reference {

// The outline exactly as first written: the ring is copied for the angle
// test and the fan area recurses on shortened copies. The production
// Polygon2 must agree with it bit for bit.
struct Polygon2 {
  std::vector<Point> vertices;
  bool convex = false;
  Point centroid;
  double surfaceArea = 0;
  Rules rules = Rules::Mended;

  explicit Polygon2(std::vector<Point> corners, Rules rules = Rules::Mended);
  bool contains(Point p) const;
};

bool isConvex(std::vector<Point> corners);
double fanArea(std::vector<Point> corners);
Point vertexMean(std::vector<Point> corners);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H
