#ifndef ITINERIX_PLANNER_ROUTEPLANNER_H
#define ITINERIX_PLANNER_ROUTEPLANNER_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/Vec2.h"
#include "planner/Area.h"
#include "planner/NeighbourIndex.h"
#include "planner/PointLocator.h"
#include "planner/SearchState.h"

namespace itinerix {

// Result of point location for a point that no area contains.
constexpr int kNoArea = -1;

// The planner of one cycle over its own copy of the area list. Location and
// search leave it unchanged. The indexes built at construction answer
// exactly what scanning the list and the border lists in order would.
class RoutePlanner {
 public:
  RoutePlanner(std::vector<Area> areas, double robotVelocity, double constB);

  // Id of the first area in list order that contains p, or kNoArea. An area
  // whose id is -1 is indistinguishable from no area here.
  int getAreaId(Vec2 p) const;
  // Position of that same area, or kNoArea.
  int getAreaIndex(Vec2 p) const;

  // Chain of area copies from the start's area to the goal's area, or empty
  // when both lie in one area, no chain exists, or either point lies in no area.
  std::vector<Area> searchRoute(Vec2 start, Vec2 goal) const;

  // The search behind searchRoute, for inspection: seeds from the start's
  // area and runs until the goal's area is taken (then it is closed) or the
  // queue is empty. Meant for points in two different areas; a start in no
  // area gives an unseeded state.
  SearchState search(Vec2 start, Vec2 goal) const;

  const std::vector<Area>& areas() const { return m_areas; }
  // A new person count for the area at this position: its speed follows,
  // as construction computes it; nothing else depends on it.
  void setPopulation(std::size_t index, int population);
  // Gives the areas up; the planner is to be destroyed after.
  std::vector<Area> releaseAreas() && { return std::move(m_areas); }
  double robotVelocity() const { return m_robotVelocity; }
  double constB() const { return m_constB; }

 private:
  double speedIn(const Area& area) const;
  SearchState seedSearch(Vec2 start, Vec2 goal) const;
  struct Candidate {
    int index;
    const NeighbourRef* ref;  // the leaving area's ref for the candidate's id
  };
  // Queues every unvisited area, in ascending position, whose id the leaving
  // area's border list names. `candidates` is scratch space.
  void expand(SearchState& state, int cur, Vec2 goal, std::vector<Candidate>& candidates) const;
  std::vector<Area> buildRoute(const SearchState& state) const;

  double m_robotVelocity;
  double m_constB;
  std::vector<Area> m_areas;
  NeighbourIndex m_neighbours;
  PointLocator m_locator;
  // Per area robotVelocity - density * constB; the search enters nothing
  // from an area whose speed is <= 0 (a NaN speed is not stopped).
  std::vector<double> m_speeds;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_ROUTEPLANNER_H
