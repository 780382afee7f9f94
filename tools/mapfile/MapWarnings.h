#ifndef ITINERIX_TOOLS_MAPFILE_MAPWARNINGS_H
#define ITINERIX_TOOLS_MAPFILE_MAPWARNINGS_H

#include <string>
#include <vector>

#include "ZUV.hh"

namespace itinerix {

// What makes areas unusable or surprising for the planner, one line per
// finding, each naming the area by list index and id: duplicate ids,
// non-finite coordinates, outlines failing the planner's convexity test or
// enclosing no surface, densities that leave no positive speed under the
// default parameters (RobotVelocity 0.5, ConstB 0.341), links to unknown ids,
// links the neighbour does not mirror with the same border, and overlapping
// areas. Areas in list order, overlaps last; the map itself is not judged
// invalid.
std::vector<std::string> mapWarnings(const ZUV::TimedAreaInfo& map);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPFILE_MAPWARNINGS_H
