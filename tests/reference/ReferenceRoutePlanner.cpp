/*
 * Locates two points and searches from area to area for a route between them. The search seeds the
 * start's neighbours, then takes and expands open areas until the goal is taken or none is left.
 * Costs are travel times between border midpoints, and the parents stored on the way give the
 * route back. Progress lives in the SearchState passed along, so the planner itself stays
 * unchanged.
 */
#include "ReferenceRoutePlanner.h"

#include <cmath>

namespace itinerix {
namespace reference {

namespace {

const int kNone = -1;

}  // namespace

RoutePlanner::RoutePlanner(const std::vector<itinerix::Area>& areas, double robotVelocity,
                           double constB, Rules rules)
    : m_robotVelocity(robotVelocity),
      m_constB(constB),
      m_rules(rules),
      m_areas(areasOf(areas, rules)) {}

// A point on a shared edge can lie in both areas; the first in list order wins.
int RoutePlanner::getAreaId(Point p) const {
  for (std::size_t i = 0; i < m_areas.size(); ++i) {
    if (m_areas[i].outline.contains(p)) {
      return m_areas[i].id;
    }
  }
  return kNone;
}

int RoutePlanner::getAreaIndex(Point p) const {
  for (std::size_t i = 0; i < m_areas.size(); ++i) {
    if (m_areas[i].outline.contains(p)) {
      return static_cast<int>(i);
    }
  }
  return kNone;
}

// With 4 persons on area 8, velocity 0.5 and constB 0.341, the speed is 0.5 - 0.1705 = 0.3295. An
// area with speed zero or less is not expanded.
double RoutePlanner::speedOf(int index) const {
  return m_robotVelocity - m_areas[index].density() * m_constB;
}

std::vector<Area> RoutePlanner::searchRoute(Point start, Point goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
  if (s == g || s == kNone || g == kNone) {
    return {};
  }
  const SearchState state = search(start, goal);
  if (!state.nodes[state.goalIndex].closed) {
    return {};
  }
  return buildRoute(state);
}

SearchState RoutePlanner::search(Point start, Point goal) const {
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

// Both points must be located, which searchRoute checks first.
SearchState RoutePlanner::seedSearch(Point start, Point goal) const {
  const int s = getAreaIndex(start);
  const int g = getAreaIndex(goal);
  SearchState state(s, g, m_areas.size());
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    // Seeding reads the neighbour's own link to the start, whereas expand reads the links of the
    // area being left.
    if (jj == s || !m_areas[j].hasBorder(m_areas[s].id) || speedOf(s) <= 0) {
      continue;
    }
    const Point m = midpoint(m_areas[j].getBorder(m_areas[s].id));
    state.nodes[j].cost = length(lineFromPoints(start, m)) / speedOf(s);
    state.nodes[j].estimate = std::abs(start.x - goal.x) + std::abs(start.y - goal.y);
    state.nodes[j].parent = s;
    state.insertOpen(jj);
  }
  // Keeps expand from reaching the start again and giving it a parent.
  state.nodes[s].closed = true;
  return state;
}

void RoutePlanner::expand(SearchState& state, int cur, Point goal) const {
  for (std::size_t j = 0; j < m_areas.size(); ++j) {
    const int jj = static_cast<int>(j);
    if (jj == cur) {
      continue;
    }
    if (!m_areas[cur].hasBorder(m_areas[j].id)) {
      continue;
    }
    // The first expansion to reach j fixes its cost and parent; a cheaper way found later is
    // ignored.
    if (state.nodes[j].open || state.nodes[j].closed) {
      continue;
    }
    if (speedOf(cur) <= 0) {
      continue;
    }
    // The way through cur runs from its border with the parent to its border with j: a length of 4
    // at speed 0.5 adds 8. Without a link back to the parent it adds 0.
    const double d =
        m_areas[cur].getBorderDistance(m_areas[j].id, m_areas[state.nodes[cur].parent].id);
    state.nodes[j].cost = state.nodes[cur].cost + d / speedOf(cur);
    const Point m = midpoint(m_areas[cur].getBorder(m_areas[j].id));
    state.nodes[j].estimate = std::abs(m.x - goal.x) + std::abs(m.y - goal.y);
    state.nodes[j].parent = cur;
    state.insertOpen(jj);
  }
}

std::vector<Area> RoutePlanner::buildRoute(const SearchState& state) const {
  std::vector<Area> route;
  int cursor = state.goalIndex;
  // Parents lead from goal to start, so inserting at the front gives travel order.
  while (cursor != state.startIndex) {
    route.insert(route.begin(), m_areas[cursor]);
    cursor = state.nodes[cursor].parent;
  }
  route.insert(route.begin(), m_areas[state.startIndex]);
  return route;
}

}  // namespace reference
}  // namespace itinerix
