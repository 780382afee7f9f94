#include "path/BordersOfRoute.h"

namespace itinerix {

std::vector<Line2> bordersOfRoute(std::vector<Area> route) {
  std::vector<Line2> borders;
  for (std::size_t k = 0; k + 1 < route.size(); ++k) {
    borders.push_back(route[k].getBorder(route[k + 1]));
  }
  return borders;
}

}  // namespace itinerix
