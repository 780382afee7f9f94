#ifndef ITINERIX_TOOLS_MAPBUILD_POPULATIONSPLIT_H
#define ITINERIX_TOOLS_MAPBUILD_POPULATIONSPLIT_H

#include <vector>

namespace itinerix {

// population split over pieces in proportion to their surfaces: share k is
// the rounded cumulative share up to piece k minus the one before it, so
// every share is within one of its exact value and the shares sum to the
// population exactly. All surfaces zero: everything goes to the first piece.
std::vector<long> splitPopulation(long population, const std::vector<double>& surfaces);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_POPULATIONSPLIT_H
