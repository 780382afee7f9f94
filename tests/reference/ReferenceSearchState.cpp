/*
 * Keeps the open list sorted by key at insertion, so that takeFirstOpen needs only the front. A
 * node's cost and estimate must be set before insertOpen, and the list must not be empty when
 * taking.
 */
#include "ReferenceSearchState.h"

namespace itinerix {
namespace reference {

SearchState::SearchState(int start, int goal, std::size_t areaCount)
    : startIndex(start), goalIndex(goal), nodes(areaCount) {}

int SearchState::takeFirstOpen() {
  const int first = openList.front();
  nodes[first].open = false;
  nodes[first].closed = true;
  openList.erase(openList.begin());
  return first;
}

void SearchState::insertOpen(int index) {
  nodes[index].open = true;
  const double newKey = key(index);
  for (auto it = openList.begin(); it != openList.end(); ++it) {
    // Strictly greater, so equal keys keep their order of arrival: 3 put into 2, 3, 5 lands before
    // the 5.
    if (key(*it) > newKey) {
      openList.insert(it, index);
      return;
    }
  }
  openList.push_back(index);
}

double SearchState::key(int index) const { return nodes[index].cost + nodes[index].estimate / 2.0; }

}  // namespace reference
}  // namespace itinerix
