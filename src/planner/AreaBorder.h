#ifndef ITINERIX_PLANNER_AREABORDER_H
#define ITINERIX_PLANNER_AREABORDER_H

#include "geometry/Line2.h"

namespace itinerix {

// One way out of an area: the neighbour's id and the segment shared with it,
// base = first end point as the map gives it, direction = second minus first.
struct AreaBorder {
  int neighbourId = 0;
  Line2 border;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_AREABORDER_H
