#ifndef ITINERIX_TESTS_REFERENCE_REFERENCESEARCHSTATE_H
#define ITINERIX_TESTS_REFERENCE_REFERENCESEARCHSTATE_H

#include <cstddef>
#include <vector>

namespace itinerix {
namespace reference {

struct SearchNode {
  bool open = false;
  bool closed = false;
  double cost = 0;
  double estimate = 0;
  int parent = 0;
};

// The search bookkeeping with the open list as a plain list walked from the
// front on every insertion.
struct SearchState {
  SearchState(int start, int goal, std::size_t areaCount);

  int startIndex;
  int goalIndex;
  std::vector<SearchNode> nodes;
  std::vector<int> openList;

  bool hasOpen() const { return !openList.empty(); }
  int takeFirstOpen();
  void insertOpen(int index);
  double key(int index) const;
};

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCESEARCHSTATE_H
