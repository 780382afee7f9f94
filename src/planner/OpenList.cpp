#include "planner/OpenList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace itinerix {

inline bool OpenList::PopsLater::operator()(const Entry& a, const Entry& b) const {
  if (a.rank != b.rank) {
    return a.rank > b.rank;
  }
  // Same rank: two finite keys of one segment (a segment closes once).
  if (a.key != b.key) {
    return a.key > b.key;
  }
  return a.arrival > b.arrival;
}

void OpenList::push(int index, double key) {
  Entry entry{0, key, m_arrivals++, index};
  if (std::isnan(key)) {
    entry.rank = 2 * static_cast<std::uint64_t>(m_lastSegment) + 1;
    ++m_lastSegment;
    m_maxima.ensureSize(m_lastSegment + 1);
  } else {
    std::size_t segment = m_maxima.firstGreater(key);
    if (segment == SegmentMaxima::npos) {
      // Nothing queued is greater: the end of the last segment, whose largest key it becomes.
      segment = m_lastSegment;
      m_maxima.set(segment, key);
    }
    entry.rank = 2 * static_cast<std::uint64_t>(segment);
    if (m_finiteCount.size() <= segment) {
      m_finiteCount.resize(segment + 1, 0);
    }
    ++m_finiteCount[segment];
  }
  m_heap.push_back(entry);
  std::push_heap(m_heap.begin(), m_heap.end(), PopsLater());
}

int OpenList::pop() {
  std::pop_heap(m_heap.begin(), m_heap.end(), PopsLater());
  const Entry front = m_heap.back();
  m_heap.pop_back();
  const std::size_t segment = static_cast<std::size_t>(front.rank / 2);
  if (front.rank % 2 == 0 && --m_finiteCount[segment] == 0) {
    // An emptied segment takes no more keys: they walk past it.
    m_maxima.set(segment, -std::numeric_limits<double>::infinity());
  }
  return front.index;
}

}  // namespace itinerix
