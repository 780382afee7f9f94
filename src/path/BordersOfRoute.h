#ifndef ITINERIX_PATH_BORDERSOFROUTE_H
#define ITINERIX_PATH_BORDERSOFROUTE_H

#include <vector>

#include "geometry/Line2.h"
#include "planner/Area.h"

namespace itinerix {

// Element k is route[k]'s own first border towards route[k + 1], in its
// stored orientation. When route[k] records none, route[k + 1]'s first border
// towards route[k] stands in (the search enters the start's neighbours by
// their own lists, so the first pair may be recorded only there); the
// all-zero Line2, whose midpoint is the map origin, only when neither records
// one. n areas give n - 1 borders; an empty or one-area route gives none.
std::vector<Line2> bordersOfRoute(std::vector<Area> route);

}  // namespace itinerix

#endif  // ITINERIX_PATH_BORDERSOFROUTE_H
