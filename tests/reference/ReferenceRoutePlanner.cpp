#include "ReferenceRoutePlanner.h"

#include <cmath>
#include <utility>

#include "geometry/Line2.h"
#include "planner/RoutePlanner.h"

namespace itinerix {
namespace reference {

RoutePlanner::RoutePlanner(std::vector<Area> areas, double robotVelocity, double constB,
                           Rules rules)
    : m_robotVelocity(robotVelocity), m_constB(constB), m_rules(rules), m_areas(std::move(areas)) {
  for (const Area& area : m_areas) {
    m_outlines.emplace_back(area.vertices, rules);
  }
}

int RoutePlanner::getAreaId(Vec2 p) const {
  for (std::size_t i = 0; i < m_areas.size(); ++i) {
    if (m_outlines[i].contains(p)) {
      return m_areas[i].getId();
    }
  }
  return kNoArea;
}

int RoutePlanner::getAreaIndex(Vec2 p) const {
  for (std::size_t i = 0; i < m_areas.size(); ++i) {
    if (m_outlines[i].contains(p)) {
      return static_cast<int>(i);
    }
  }
  return kNoArea;
}

double RoutePlanner::speedOf(int index) const {
  const double density =
      static_cast<double>(m_areas[index].population) / m_outlines[index].surfaceArea;
  return m_robotVelocity - density * m_constB;
}

std::vector<Area> RoutePlanner::searchRoute(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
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
    if (cur == state.goalIndex) {
      break;
    }
    expand(state, cur, goal);
  }
  return state;
}

SearchState RoutePlanner::seedSearch(Vec2 start, Vec2 goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
  SearchState state(s, g, m_areas.size());
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    if (jj == s || !m_areas[j].hasBorder(m_areas[s].getId()) || speedOf(s) <= 0) {
      continue;
    }
    const Line2 b = m_areas[j].getBorder(m_areas[s].getId());
    const Vec2 m = b.midpoint();
    state.nodes[j].cost = Line2::fromPoints(start, m).length() / speedOf(s);
    state.nodes[j].estimate = std::abs(start.x - goal.x) + std::abs(start.y - goal.y);
    state.nodes[j].parent = s;
    state.insertOpen(jj);
  }
  state.nodes[s].closed = true;
  return state;
}

void RoutePlanner::expand(SearchState& state, int cur, Vec2 goal) const {
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    if (jj == cur) {
      continue;
    }
    if (!m_areas[cur].hasBorder(m_areas[j].getId())) {
      continue;
    }
    if (state.nodes[j].open || state.nodes[j].closed) {
      continue;
    }
    if (speedOf(cur) <= 0) {
      continue;
    }
    const double d = m_areas[cur].getBorderDistance(m_areas[j].getId(),
                                                    m_areas[state.nodes[cur].parent].getId());
    state.nodes[j].cost = state.nodes[cur].cost + d / speedOf(cur);
    const Vec2 m = m_areas[cur].getBorder(m_areas[j].getId()).midpoint();
    state.nodes[j].estimate = std::abs(m.x - goal.x) + std::abs(m.y - goal.y);
    state.nodes[j].parent = cur;
    state.insertOpen(jj);
  }
}

std::vector<Area> RoutePlanner::buildRoute(const SearchState& state) const {
  std::vector<Area> route;
  int cursor = state.goalIndex;
  while (cursor != state.startIndex) {
    route.insert(route.begin(), m_areas[cursor]);
    cursor = state.nodes[cursor].parent;
  }
  route.insert(route.begin(), m_areas[state.startIndex]);
  return route;
}

}  // namespace reference
}  // namespace itinerix
