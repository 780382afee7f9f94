#ifndef ITINERIX_PATH_BORDERSOFROUTE_H
#define ITINERIX_PATH_BORDERSOFROUTE_H

#include <vector>

#include "geometry/Line2.h"
#include "planner/Area.h"

namespace itinerix {

// Element k is route[k]'s own first border towards route[k + 1] (the all-zero
// Line2 when it records none), in its stored orientation. n areas give n - 1
// borders; an empty or one-area route gives none.
std::vector<Line2> bordersOfRoute(std::vector<Area> route);

}  // namespace itinerix

#endif  // ITINERIX_PATH_BORDERSOFROUTE_H
