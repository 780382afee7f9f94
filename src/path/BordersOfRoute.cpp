/*
 * Turns a route of areas into the border segments crossed between consecutive areas.
 */
#include "path/BordersOfRoute.h"

namespace itinerix {

std::vector<Line2> bordersOfRoute(std::vector<Area> route) {
  std::vector<Line2> borders;
  // Compared as k + 1 because size() - 1 would wrap around for an empty route.
  for (std::size_t k = 0; k + 1 < route.size(); ++k) {
    const Area& leaving = route[k];
    const Area& entering = route[k + 1];
    borders.push_back(leaving.hasBorder(entering.getId()) ? leaving.getBorder(entering)
                                                          : entering.getBorder(leaving));
  }
  return borders;
}

}  // namespace itinerix
