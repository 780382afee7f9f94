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

// The ring edge a piece edge lies along, a before b in (y, x) order; absent
// for a cut through the free space.
struct Wall {
  bool present = false;
  Vec2 a;
  Vec2 b;
};

struct ConvexPiece {
  Ring corners;
  std::vector<Wall> walls;  // walls[j]: edge from corner j to corner j + 1
};

// The polygon's free space (outline minus holes) cut into convex pieces.
// From every reflex corner a cut runs on along its incoming edge to the
// first ring or earlier cut it meets; with the
// rings these cuts form a constrained Delaunay triangulation, whose other
// diagonals are removed first, those beside the sharpest corners before the
// rest, wherever both ends stay convex (Hertel-Mehlhorn), then the cuts
// themselves where they may go. Drawn with right angles, rooms and their
// pillars thus become rectangles. Every piece is counter-clockwise, starts
// at its lowest (then leftmost) corner and has no repeated corner; corners
// on a straight run are kept where a neighbour's corner or a cut meets
// them. Pieces are sorted by their first corner. Corners are the rings' own
// and the ends of the cuts. Throws PartitionProblem for a ring with fewer
// than three corners or no surface, one that touches or crosses itself or
// another ring, a hole outside the outline or inside another hole.
std::vector<ConvexPiece> partitionPolygon(const FloorPolygon& polygon);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_CONVEXPARTITION_H
