#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEAREA_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEAREA_H

#include <vector>

#include "ReferenceGeometry.h"
#include "ReferencePolygon2.h"
#include "ReferenceRules.h"
#include "planner/Area.h"

namespace itinerix {
namespace reference {

struct Link {
  int neighbourId = 0;
  Line border;
};

// One area as first written: its own outline, id, persons and links, with
// every border look-up a scan of the link list.
struct Area {
  int id = 0;
  int population = 0;
  Polygon2 outline;
  std::vector<Link> links;

  bool hasBorder(int neighbourId) const;
  // The first link's border, or the all-zero line.
  Line getBorder(int neighbourId) const;
  // Between the midpoints of the LAST links naming idA and idB; 0 when
  // either is missing.
  double getBorderDistance(int idA, int idB) const;
  double density() const;
};

// The same map read from the product's areas as plain numbers: ids,
// persons, corners and links; nothing the product computed is taken over.
std::vector<Area> areasOf(const std::vector<itinerix::Area>& areas, Rules rules);

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEAREA_H
