#ifndef ITINERIX_TOOLS_MAPBUILD_REFLEXCUTS_H
#define ITINERIX_TOOLS_MAPBUILD_REFLEXCUTS_H

#include <utility>
#include <vector>

#include "ConvexPartition.h"

namespace itinerix {

struct CutRings {
  std::vector<Ring> rings;               // the input rings with the cuts' far ends put in
  std::vector<std::vector<Wall>> walls;  // walls[k][i]: the input edge under edge i of rings[k]
  std::vector<std::pair<Vec2, Vec2>> cuts;
};

// Cuts through the free space of a valid polygon (ring 0 its outline, the
// others its holes): from each reflex corner, in ring order, along the
// extension of the edge that arrives there, to the first ring edge or
// earlier cut it meets (a far end closer than a micrometre to a corner is
// that corner). Cuts never cross: one that meets an earlier cut ends on it,
// and the earlier cut is split there.
// Polygons whose edges times reflex corners exceed a bound get no cuts, so
// that the work stays bounded.
CutRings cutReflexCorners(const std::vector<const Ring*>& rings);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_REFLEXCUTS_H
