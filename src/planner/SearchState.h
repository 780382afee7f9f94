#ifndef ITINERIX_PLANNER_SEARCHSTATE_H
#define ITINERIX_PLANNER_SEARCHSTATE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "planner/OpenList.h"
#include "planner/SearchNode.h"

namespace itinerix {

// Bookkeeping of one route search. The open list is ordered by
// key = cost + estimate / 2.0 as insertOpen's walk builds it (see OpenList).
struct SearchState {
  SearchState(int start, int goal, std::size_t areaCount);

  int startIndex;
  int goalIndex;
  std::vector<SearchNode> nodes;
  OpenList openList;

  // Whether the area is queued, closed, or either: one byte per area apart
  // from the nodes, so that the candidate scan of a large map stays in cache.
  bool isOpen(int index) const { return m_status[index] == kOpen; }
  bool isClosed(int index) const { return m_status[index] == kClosed; }
  bool reached(int index) const { return m_status[index] != kUnreached; }
  // Marks an area closed that was never queued (the start).
  void close(int index);

  bool hasOpen() const { return !openList.empty(); }
  // The area now in front, or -1; taken next unless an insertion overtakes it.
  int peekOpen() const { return openList.peek(); }
  // Removes the front of a non-empty open list, marks it closed and returns it.
  int takeFirstOpen();
  // Marks the area open and inserts it before the first queued area whose key
  // is strictly greater, else at the end: ties keep arrival order, a NaN key
  // goes to the end, and a queued NaN key is walked past.
  void insertOpen(int index);
  // Sets the area's cost, estimate and parent, then inserts it as insertOpen
  // does. The key is computed from the values in hand: reading them back from
  // the node just written would wait for its cache line.
  void insertOpen(int index, double cost, double estimate, int parent);
  double key(int index) const { return keyOf(nodes[index].cost, nodes[index].estimate); }

 private:
  static double keyOf(double cost, double estimate) { return cost + estimate / 2.0; }
  void queue(int index, double key);

  enum Status : std::uint8_t { kUnreached, kOpen, kClosed };
  std::vector<std::uint8_t> m_status;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_SEARCHSTATE_H
