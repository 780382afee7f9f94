#ifndef ITINERIX_PLANNER_AREA_H
#define ITINERIX_PLANNER_AREA_H

#include <cstddef>
#include <vector>

#include "geometry/Line2.h"
#include "geometry/Polygon2.h"
#include "geometry/Vec2.h"
#include "planner/AreaBorder.h"

namespace itinerix {

// One area of the map: its outline, id, person count and borders to its
// neighbours. Areas name each other only by id; ids need not be unique, and a
// border may name an id that no area carries or that is not mirrored.
class Area : public virtual Polygon2 {
 public:
  Area(int id, std::vector<Vec2> corners);
  Area(const Area&) = default;
  Area(Area&&) = default;
  Area& operator=(const Area&) = default;
  // Written out: the defaulted one may move a virtual base twice in a diamond;
  // Area has a single path to Polygon2, so it is moved exactly once here.
  Area& operator=(Area&& other) noexcept;
  ~Area() = default;

  // Person count as the map service gives it; 0 after construction.
  int population = 0;

  // Appends; several borders may name one neighbour.
  void addBorder(int neighbourId, Line2 border);
  // Capacity hint for a builder that knows the number of borders.
  void reserveBorders(std::size_t count);

  int getId() const { return m_id; }
  const std::vector<AreaBorder>& borders() const { return m_borders; }

  bool hasBorder(int neighbourId) const;
  // The first border naming the neighbour, or the all-zero Line2.
  Line2 getBorder(int neighbourId) const;
  Line2 getBorder(const Area& neighbour) const;
  // Distance between the midpoints of the LAST border naming idA and the LAST
  // naming idB; 0 when either is missing.
  double getBorderDistance(int idA, int idB) const;
  // population / surfaceArea, unguarded: +inf or NaN for a non-convex outline.
  double getDensity() const;

 private:
  int m_id;
  std::vector<AreaBorder> m_borders;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_AREA_H
