#ifndef ITINERIX_PLANNER_OPENLIST_H
#define ITINERIX_PLANNER_OPENLIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "planner/SegmentMaxima.h"

namespace itinerix {

// The open list of the route search with the pop order of the linear walk
// "insert before the first queued key that is strictly greater, else append",
// in logarithmic time.
//
// Under that walk a NaN key is never greater, and nothing is greater than a
// NaN, so every NaN goes to the end and the queue is a row of segments,
// S0 N1 S1 N2 ... Sk, where Ni is a NaN entry and each Si is sorted with ties
// in arrival order. A finite key x lands in the first segment holding a key
// greater than x (its largest key is greater), else at the end of Sk. Entries
// never move between segments, so the front is the smallest (key, arrival)
// of the first non-empty segment, or the NaN entry that closes an empty one.
class OpenList {
 public:
  bool empty() const { return m_heap.empty(); }
  // The index at the front, or -1 when empty.
  int peek() const { return m_heap.empty() ? -1 : indexOf(m_heap.front()); }
  // At most one push per area, and areas are counted in an int: fewer than
  // 2^31 pushes keep the arrival below 2^32 and the rank, 2 * segment + 1,
  // within its 32 bits.
  void push(int index, double key);
  // Removes and returns the front; only called on a non-empty list.
  int pop();

 private:
  // (rank, key, arrival) as one integer, compared in one step: rank (2 *
  // segment, plus 1 for the NaN entry that closes the segment) in the top 32
  // bits, the key's bits mapped to their order in the middle 64 (0 for a NaN
  // entry: a segment closes once), the arrival in the low 32.
  __extension__ typedef unsigned __int128 Entry;

  // A 4-ary min-heap: half the levels of a binary one, and the four
  // children of a node share one or two cache lines.
  static bool popsBefore(Entry a, Entry b) { return a < b; }
  void siftUp(std::size_t hole, Entry entry);
  void siftDown(Entry entry);

  int indexOf(Entry entry) const { return m_indexOfArrival[static_cast<std::uint32_t>(entry)]; }

  std::vector<Entry> m_heap;
  std::vector<int> m_indexOfArrival;
  std::vector<std::uint32_t> m_finiteCount;  // per segment
  SegmentMaxima m_maxima;                    // largest finite key per segment, -inf if none
  std::uint32_t m_lastSegment = 0;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_OPENLIST_H
