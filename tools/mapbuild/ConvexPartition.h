#ifndef ITINERIX_TOOLS_MAPBUILD_CONVEXPARTITION_H
#define ITINERIX_TOOLS_MAPBUILD_CONVEXPARTITION_H

#include <cstddef>
#include <string>
#include <vector>

#include "FloorPlan.h"

namespace itinerix {

// Why a polygon cannot be partitioned; ring 0 is the outline, ring k > 0 its
// hole k - 1 (the index of the ring in the GeoJSON coordinates).
struct PartitionProblem {
  std::size_t ring = 0;
  std::string what;  // e.g. "intersects itself"
};

// The polygon's free space (outline minus holes) cut into convex pieces:
// a constrained Delaunay triangulation of the rings, whose diagonals are
// then removed longest first wherever both ends stay convex
// (Hertel-Mehlhorn). Every piece is counter-clockwise, starts at its lowest
// (then leftmost) corner and has no repeated corner; corners on a straight
// run are kept where a neighbour's corner meets them. Pieces are sorted by
// their first corner. The corners are the rings' own corners: nothing is
// moved or added. Throws PartitionProblem for a ring with fewer than three
// corners or no surface, one that touches or crosses itself or another
// ring, a hole outside the outline or inside another hole.
std::vector<Ring> partitionPolygon(const FloorPolygon& polygon);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_CONVEXPARTITION_H
