#include "planner/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometry/Line2.h"

namespace itinerix {

namespace {

// Every cache line of [first, last).
template <class T>
void prefetchLines(const T* first, const T* last) {
  const std::uintptr_t line = 64;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(last);
  for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(first) & ~(line - 1); at < end;
       at += line) {
    __builtin_prefetch(reinterpret_cast<const void*>(at));
  }
}

}  // namespace

RoutePlanner::RoutePlanner(std::vector<Area> areas, double robotVelocity, double constB)
    : m_robotVelocity(robotVelocity), m_constB(constB), m_areas(std::move(areas)) {
  std::vector<int> ids;
  ids.reserve(m_areas.size());
  std::size_t borderCount = 0;
  for (const Area& area : m_areas) {
    ids.push_back(area.getId());
    borderCount += area.borders().size();
  }
  m_neighbours = NeighbourIndex(std::move(ids), borderCount);
  m_locator.reserve(m_areas.size());
  m_speeds.reserve(m_areas.size());
  // One pass over the areas feeds every index: the map is far larger than the caches.
  for (const Area& area : m_areas) {
    m_neighbours.add(area);
    m_locator.add(area);
    m_speeds.push_back(speedIn(area));
  }
  m_neighbours.finish();
  m_locator.finish();
}

void RoutePlanner::setPopulation(std::size_t index, int population) {
  m_areas[index].population = population;
  m_speeds[index] = speedIn(m_areas[index]);
}

double RoutePlanner::speedIn(const Area& area) const {
  return m_robotVelocity - area.getDensity() * m_constB;
}

int RoutePlanner::getAreaId(Vec2 p) const {
  const int index = getAreaIndex(p);
  return index == kNoArea ? kNoArea : m_areas[index].getId();
}

int RoutePlanner::getAreaIndex(Vec2 p) const { return m_locator.locate(m_areas, p); }

std::vector<Area> RoutePlanner::searchRoute(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
  // Same area: nothing to search. An unlocated point has no route either.
  if (s == g || s == kNoArea || g == kNoArea) {
    return {};
  }
  const SearchState state = search(start, goal);
  if (!state.isClosed(state.goalIndex)) {
    return {};
  }
  return buildRoute(state);
}

SearchState RoutePlanner::search(Vec2 start, Vec2 goal) const {
  SearchState state = seedSearch(start, goal);
  std::vector<Candidate> candidates;
  while (state.hasOpen()) {
    const int cur = state.takeFirstOpen();
    // The goal is accepted when it is taken, not when it is first reached.
    if (cur == state.goalIndex) {
      break;
    }
    const int next = state.peekOpen();
    if (next >= 0) {
      // Start loading what the next expansion reads while this one runs; the
      // indexes are far larger than the caches.
      prefetchLines(m_neighbours.begin(next), m_neighbours.end(next));
      __builtin_prefetch(&m_speeds[next]);
    }
    expand(state, cur, goal, candidates);
  }
  return state;
}

SearchState RoutePlanner::seedSearch(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  SearchState state(s, getAreaIndex(goal), m_areas.size());
  if (s == kNoArea) {
    return state;  // nothing to seed from; the search ends at once
  }
  const double speed = m_speeds[s];
  if (!(speed <= 0)) {
    const int startId = m_neighbours.idOf(s);
    const double estimate = std::abs(start.x - goal.x) + std::abs(start.y - goal.y);
    for (std::size_t j = 0; j < m_areas.size(); ++j) {
      const int jj = static_cast<int>(j);
      // Seeding asks the neighbour's own list for the start area.
      const NeighbourRef* ref = jj == s ? nullptr : m_neighbours.find(jj, startId);
      if (ref == nullptr) {
        continue;
      }
      const Vec2 mid = ref->firstMidpoint;
      state.insertOpen(jj, Line2::fromPoints(start, mid).length() / speed, estimate, s);
    }
  }
  state.close(s);
  return state;
}

void RoutePlanner::expand(SearchState& state, int cur, Vec2 goal,
                          std::vector<Candidate>& candidates) const {
  const double speed = m_speeds[cur];
  if (speed <= 0) {
    return;
  }
  const std::vector<int>& carriers = m_neighbours.carriers();
  // The ref of the parent's id is the one whose carriers hold the parent:
  // found in the same walk, without reading the parent's id.
  const int parent = state.nodes[cur].parent;
  const NeighbourRef* fromParent = nullptr;
  candidates.clear();
  for (const NeighbourRef* ref = m_neighbours.begin(cur); ref != m_neighbours.end(cur); ++ref) {
    // Carriers in position order; the first is kept in the ref.
    std::uint32_t k = ref->carriersBegin;
    int j = ref->firstCarrier;
    for (;;) {
      if (j == parent) {
        fromParent = ref;
      } else if (j != cur && !state.reached(j)) {
        candidates.push_back(Candidate{j, ref});
      }
      if (++k == ref->carriersEnd) {
        break;
      }
      j = carriers[k];
    }
  }
  if (candidates.empty()) {
    return;
  }
  // The literal scan visits candidates in ascending position; there are few.
  for (std::size_t k = 1; k < candidates.size(); ++k) {
    for (std::size_t i = k; i > 0 && candidates[i].index < candidates[i - 1].index; --i) {
      std::swap(candidates[i], candidates[i - 1]);
    }
  }
  const double costHere = state.nodes[cur].cost;
  for (const Candidate& candidate : candidates) {
    const NeighbourRef& towards = *candidate.ref;
    // getBorderDistance: the last entries of both ids, 0 when one is missing.
    const double d = fromParent == nullptr
                         ? 0
                         : Line2::fromPoints(m_neighbours.lastMidpoint(towards),
                                             m_neighbours.lastMidpoint(*fromParent))
                               .length();
    const Vec2 mid = towards.firstMidpoint;
    state.insertOpen(candidate.index, costHere + d / speed,
                     std::abs(mid.x - goal.x) + std::abs(mid.y - goal.y), cur);
    // Its list is read when it comes to the front, some hundred expansions on.
    prefetchLines(m_neighbours.begin(candidate.index), m_neighbours.end(candidate.index));
  }
}

std::vector<Area> RoutePlanner::buildRoute(const SearchState& state) const {
  std::vector<Area> route;
  for (int cursor = state.goalIndex; cursor != state.startIndex;
       cursor = state.nodes[cursor].parent) {
    route.push_back(m_areas[cursor]);
  }
  route.push_back(m_areas[state.startIndex]);
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace itinerix
