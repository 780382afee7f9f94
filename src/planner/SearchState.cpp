#include "planner/SearchState.h"

namespace itinerix {

SearchState::SearchState(int start, int goal, std::size_t areaCount)
    : startIndex(start), goalIndex(goal), nodes(areaCount) {}

int SearchState::takeFirstOpen() {
  const int first = openList.pop();
  nodes[first].open = false;
  nodes[first].closed = true;
  return first;
}

void SearchState::insertOpen(int index) {
  nodes[index].open = true;
  openList.push(index, key(index));
}

}  // namespace itinerix
