#ifndef ITINERIX_TOOLS_MAPFILE_OVERLAPS_H
#define ITINERIX_TOOLS_MAPFILE_OVERLAPS_H

#include <cstddef>
#include <utility>
#include <vector>

#include "geometry/Vec2.h"

namespace itinerix {

// Pairs (i, j), i < j, in ascending order, of outlines whose interiors
// intersect. Every outline must be convex with finite corners; an empty
// outline takes no part. Outlines that only touch do not count, nor do
// intersections thinner than a billionth of the largest coordinate involved
// (rounding noise along shared borders).
// A bounding-box grid keeps the cost near-linear for maps of similar-sized
// areas.
std::vector<std::pair<std::size_t, std::size_t>> findOverlaps(const std::vector<std::vector<Vec2>>& outlines);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_OVERLAPS_H
