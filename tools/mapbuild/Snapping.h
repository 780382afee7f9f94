#ifndef ITINERIX_TOOLS_MAPBUILD_SNAPPING_H
#define ITINERIX_TOOLS_MAPBUILD_SNAPPING_H

#include <string>

#include "FloorPlan.h"

namespace itinerix {

// Narrowest and widest snapping tolerance, in metres.
constexpr double kLeastSnap = 1e-6;
constexpr double kLargestSnap = 1.0;

// Makes touching regions share their boundary corner for corner: corners
// closer than tolerance become the first of them (in file order), repeated
// corners are dropped, and a corner within tolerance of an edge it is not
// an end of is put into that edge (a T-junction). Door positions take part
// when withDoors, so that every door end is a corner of the rings along it.
// Throws FloorPlanError naming sourceName when the plan is so lopsided
// (a few edges far longer than the rest) that the search would not stay
// near-linear.
void snapFloorPlan(FloorPlan& plan, double tolerance, bool withDoors,
                   const std::string& sourceName);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_SNAPPING_H
