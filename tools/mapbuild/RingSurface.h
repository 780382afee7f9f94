#ifndef ITINERIX_TOOLS_MAPBUILD_RINGSURFACE_H
#define ITINERIX_TOOLS_MAPBUILD_RINGSURFACE_H

#include "FloorPlan.h"

namespace itinerix {

// The surface a ring encloses (shoelace formula): positive when it turns
// counter-clockwise, negative when clockwise.
double signedSurfaceOf(const Ring& ring);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPBUILD_RINGSURFACE_H
