#ifndef ITINERIX_TOOLS_MAPBUILD_AREAMAPBUILDER_H
#define ITINERIX_TOOLS_MAPBUILD_AREAMAPBUILDER_H

#include <string>

#include "FloorPlan.h"
#include "ZUV.hh"

namespace itinerix {

// Where touching regions connect: wherever their boundaries share a
// segment, or only along door features.
enum class Connect { Shared, Doors };

struct BuildOptions {
  double snap = 0.001;  // metres; within [kLeastSnap, kLargestSnap]
  Connect connect = Connect::Shared;
};

// The area map of a floor plan: every polygon cut into convex areas (ids 1,
// 2, ... in feature, polygon and piece order), each region's population
// split over its areas in proportion to their surface, as integers summing
// to the region's, and links in both directions with the shared segment as
// the border: between areas of one region, and between regions wherever
// they share a segment (Connect::Shared) or along the doors only
// (Connect::Doors; door features are not read otherwise). The same plan
// gives the same map. Throws FloorPlanError naming sourceName, the feature
// and the problem: a ring that is degenerate or crosses itself or another,
// a hole outside its outline, overlapping regions, a door that touches no
// two regions.
ZUV::TimedAreaInfo buildAreaMap(FloorPlan plan, const BuildOptions& options,
                                const std::string& sourceName);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_AREAMAPBUILDER_H
