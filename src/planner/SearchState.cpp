/*
 * Changes each area's status together with the open list, so that a queued area reads as open and
 * a taken one as closed.
 */
#include "planner/SearchState.h"

namespace itinerix {

SearchState::SearchState(int start, int goal, std::size_t areaCount)
    : startIndex(start), goalIndex(goal), nodes(areaCount), m_status(areaCount, kUnreached) {}

void SearchState::close(int index) { m_status[index] = kClosed; }

int SearchState::takeFirstOpen() {
  const int first = openList.pop();
  m_status[first] = kClosed;
  return first;
}

void SearchState::insertOpen(int index) { queue(index, key(index)); }

// The node is complete before it is queued, so key(index) later gives the same key it was queued
// under.
void SearchState::insertOpen(int index, double cost, double estimate, int parent) {
  SearchNode& node = nodes[index];
  node.cost = cost;
  node.estimate = estimate;
  node.parent = parent;
  queue(index, keyOf(cost, estimate));
}

void SearchState::queue(int index, double key) {
  m_status[index] = kOpen;
  openList.push(index, key);
}

}  // namespace itinerix
