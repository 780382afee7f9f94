/*
 * Rebuilds a map in reference form and answers the border and density questions asked of it. The
 * conversion fixes each outline's convexity, area and centroid; the queries then read that data.
 * Links need not be unique or mirrored, so it matters which one a query picks.
 */
#include "ReferenceArea.h"

namespace itinerix {
namespace reference {

bool Area::hasBorder(int neighbourId) const {
  for (const Link& link : links) {
    if (link.neighbourId == neighbourId) {
      return true;
    }
  }
  return false;
}

Line Area::getBorder(int neighbourId) const {
  for (const Link& link : links) {
    if (link.neighbourId == neighbourId) {
      return link.border;
    }
  }
  return Line();
}

double Area::getBorderDistance(int idA, int idB) const {
  int a = -1;
  int b = -1;
  // No early exit, so a later match overwrites an earlier one: with links to 7, 8, 7 and idA 7, a
  // ends at 2, while getBorder(7) takes link 0.
  for (std::size_t k = 0; k < links.size(); ++k) {
    if (links[k].neighbourId == idA) {
      a = static_cast<int>(k);
    }
    if (links[k].neighbourId == idB) {
      b = static_cast<int>(k);
    }
  }
  if (a == -1 || b == -1) {
    return 0;
  }
  return length(lineFromPoints(midpoint(links[a].border), midpoint(links[b].border)));
}

// An outline judged non-convex keeps surfaceArea 0, so its density is infinite with persons
// present and NaN with none.
double Area::density() const { return static_cast<double>(population) / outline.surfaceArea; }

std::vector<Area> areasOf(const std::vector<itinerix::Area>& areas, Rules rules) {
  std::vector<Area> result;
  for (const itinerix::Area& source : areas) {
    std::vector<Point> corners;
    for (const Vec2& corner : source.vertices) {
      corners.push_back(Point{corner.x, corner.y});
    }
    Area area{source.getId(), source.population, Polygon2(corners, rules), {}};
    for (const AreaBorder& border : source.borders()) {
      area.links.push_back(Link{border.neighbourId,
                                lineFromBaseAndDirection(border.border.base.x, border.border.base.y,
                                                         border.border.direction.x,
                                                         border.border.direction.y)});
    }
    result.push_back(area);
  }
  return result;
}

}  // namespace reference
}  // namespace itinerix
