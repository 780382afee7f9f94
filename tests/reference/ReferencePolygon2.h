#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H

#include <vector>

#include "ReferenceRules.h"
#include "geometry/Vec2.h"

namespace itinerix {
namespace reference {

// The outline exactly as first written: the ring is copied for the angle
// test and the fan area recurses on shortened copies. The production
// Polygon2 must agree with it bit for bit.
struct Polygon2 {
  std::vector<Vec2> vertices;
  bool convex = false;
  Vec2 centroid;
  double surfaceArea = 0;
  Rules rules = Rules::Mended;

  explicit Polygon2(std::vector<Vec2> corners, Rules rules = Rules::Mended);
  bool contains(Vec2 p) const;
};

bool isConvex(std::vector<Vec2> corners);
double fanArea(std::vector<Vec2> corners);
Vec2 vertexMean(std::vector<Vec2> corners);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEPOLYGON2_H
