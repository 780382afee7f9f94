#ifndef ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H
#define ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H

#include <vector>

#include "ReferencePolygon2.h"
#include "ReferenceRules.h"
#include "ReferenceSearchState.h"
#include "planner/Area.h"

namespace itinerix {
namespace reference {

// Location and search as first written: every location scans all areas,
// every expansion scans all areas and the leaving area's border list, and
// the open list is walked linearly. Outlines, surfaces and containment come
// from the literal reference Polygon2 built from each area's corners; border
// lookups use the areas' own scans.
class RoutePlanner {
 public:
  RoutePlanner(std::vector<Area> areas, double robotVelocity, double constB,
               Rules rules = Rules::Mended);

  int getAreaId(Vec2 p) const;
  int getAreaIndex(Vec2 p) const;
  std::vector<Area> searchRoute(Vec2 start, Vec2 goal) const;
  SearchState search(Vec2 start, Vec2 goal) const;

  const std::vector<Area>& areas() const { return m_areas; }
  const std::vector<Polygon2>& outlines() const { return m_outlines; }
  Rules rules() const { return m_rules; }

 private:
  double speedOf(int index) const;
  SearchState seedSearch(Vec2 start, Vec2 goal) const;
  void expand(SearchState& state, int cur, Vec2 goal) const;
  std::vector<Area> buildRoute(const SearchState& state) const;

  double m_robotVelocity;
  double m_constB;
  Rules m_rules;
  std::vector<Area> m_areas;
  std::vector<Polygon2> m_outlines;
};

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCEROUTEPLANNER_H
