#include "planner/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Line2.h"

namespace itinerix {

RoutePlanner::RoutePlanner(std::vector<Area> areas, double robotVelocity, double constB)
    : m_robotVelocity(robotVelocity), m_constB(constB), m_areas(std::move(areas)) {}

int RoutePlanner::getAreaId(Vec2 p) const {
  const int index = getAreaIndex(p);
  return index == kNoArea ? kNoArea : m_areas[index].getId();
}

int RoutePlanner::getAreaIndex(Vec2 p) const {
  for (std::size_t i = 0; i < m_areas.size(); ++i) {
    if (m_areas[i].contains(p)) {
      return static_cast<int>(i);
    }
  }
  return kNoArea;
}

double RoutePlanner::speedOf(int index) const {
  return m_robotVelocity - m_areas[index].getDensity() * m_constB;
}

std::vector<Area> RoutePlanner::searchRoute(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
  // Same area: nothing to search. An unlocated point has no route either.
  if (s == g || s == kNoArea || g == kNoArea) {
    return {};
  }
  const SearchState state = search(start, goal);
  if (!state.nodes[state.goalIndex].closed) {
    return {};
  }
  return buildRoute(state);
}

SearchState RoutePlanner::search(Vec2 start, Vec2 goal) const {
  SearchState state = seedSearch(start, goal);
  while (state.hasOpen()) {
    const int cur = state.takeFirstOpen();
    // The goal is accepted when it is taken, not when it is first reached.
    if (cur == state.goalIndex) {
      break;
    }
    expand(state, cur, goal);
  }
  return state;
}

SearchState RoutePlanner::seedSearch(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  SearchState state(s, getAreaIndex(goal), m_areas.size());
  const int startId = m_areas[s].getId();
  const double speed = speedOf(s);
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    // Seeding asks the neighbour's own list for the start area.
    if (jj == s || !m_areas[j].hasBorder(startId) || speed <= 0) {
      continue;
    }
    const Vec2 mid = m_areas[j].getBorder(startId).midpoint();
    SearchNode& node = state.nodes[j];
    node.cost = Line2::fromPoints(start, mid).length() / speed;
    node.estimate = std::abs(start.x - goal.x) + std::abs(start.y - goal.y);
    node.parent = s;
    state.insertOpen(jj);
  }
  state.nodes[s].closed = true;
  return state;
}

void RoutePlanner::expand(SearchState& state, int cur, Vec2 goal) const {
  const Area& leaving = m_areas[cur];
  const double speed = speedOf(cur);
  const int parentId = m_areas[state.nodes[cur].parent].getId();
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    const int neighbourId = m_areas[j].getId();
    if (jj == cur || !leaving.hasBorder(neighbourId) || state.nodes[j].open ||
        state.nodes[j].closed || speed <= 0) {
      continue;
    }
    const double d = leaving.getBorderDistance(neighbourId, parentId);
    const Vec2 mid = leaving.getBorder(neighbourId).midpoint();
    SearchNode& node = state.nodes[j];
    node.cost = state.nodes[cur].cost + d / speed;
    node.estimate = std::abs(mid.x - goal.x) + std::abs(mid.y - goal.y);
    node.parent = cur;
    state.insertOpen(jj);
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
