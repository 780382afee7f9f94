#include "planner/SearchState.h"

namespace itinerix {

SearchState::SearchState(int start, int goal, std::size_t areaCount)
    : startIndex(start), goalIndex(goal), nodes(areaCount), m_reached(areaCount, 0) {}

void SearchState::close(int index) {
  nodes[index].closed = true;
  m_reached[index] = 1;
}

int SearchState::takeFirstOpen() {
  const int first = openList.pop();
  nodes[first].open = false;
  nodes[first].closed = true;
  return first;
}

void SearchState::insertOpen(int index) {
  nodes[index].open = true;
  m_reached[index] = 1;
  openList.push(index, key(index));
}

}  // namespace itinerix
