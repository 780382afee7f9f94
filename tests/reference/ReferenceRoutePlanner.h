#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H

#include <vector>

#include "ReferenceArea.h"
#include "ReferenceGeometry.h"
#include "ReferenceRules.h"
#include "ReferenceSearchState.h"
#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {
namespace reference {

// Location and search as first written: every location scans all areas,
// every expansion scans all areas and the leaving area's link list, and the
// open list is walked linearly. Built from the product's areas read as plain
// numbers (areasOf).
class RoutePlanner {
 public:
  RoutePlanner(const std::vector<itinerix::Area>& areas, double robotVelocity, double constB,
               Rules rules = Rules::Mended);

  int getAreaId(Point p) const;
  int getAreaIndex(Point p) const;
  int getAreaIndex(Vec2 p) const { return getAreaIndex(Point{p.x, p.y}); }
  std::vector<Area> searchRoute(Point start, Point goal) const;
  std::vector<Area> searchRoute(Vec2 start, Vec2 goal) const {
    return searchRoute(Point{start.x, start.y}, Point{goal.x, goal.y});
  }
  SearchState search(Point start, Point goal) const;

  const std::vector<Area>& areas() const { return m_areas; }
  Rules rules() const { return m_rules; }

 private:
  double speedOf(int index) const;
  SearchState seedSearch(Point start, Point goal) const;
  void expand(SearchState& state, int cur, Point goal) const;
  std::vector<Area> buildRoute(const SearchState& state) const;

  double m_robotVelocity;
  double m_constB;
  Rules m_rules;
  std::vector<Area> m_areas;
};

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H
