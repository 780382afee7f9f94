#include "planner/OpenList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace itinerix {

bool OpenList::popsLater(const Entry& a, const Entry& b) {
  if (a.segment != b.segment) {
    return a.segment > b.segment;
  }
  if (a.closesSegment != b.closesSegment) {
    return a.closesSegment;
  }
  if (a.key != b.key) {
    return a.key > b.key;
  }
  return a.arrival > b.arrival;
}

void OpenList::push(int index, double key) {
  Entry entry{0, m_arrivals++, key, index, false};
  if (std::isnan(key)) {
    entry.segment = m_lastSegment;
    entry.closesSegment = true;
    ++m_lastSegment;
    m_maxima.ensureSize(m_lastSegment + 1);
  } else {
    const std::size_t found = m_maxima.firstGreater(key);
    if (found == SegmentMaxima::npos) {
      // Nothing queued is greater: the end of the last segment, whose largest key it becomes.
      entry.segment = m_lastSegment;
      m_maxima.set(m_lastSegment, key);
    } else {
      entry.segment = static_cast<std::uint32_t>(found);
    }
    if (m_finiteCount.size() <= entry.segment) {
      m_finiteCount.resize(entry.segment + 1, 0);
    }
    ++m_finiteCount[entry.segment];
  }
  m_heap.push_back(entry);
  std::push_heap(m_heap.begin(), m_heap.end(), popsLater);
}

int OpenList::pop() {
  std::pop_heap(m_heap.begin(), m_heap.end(), popsLater);
  const Entry front = m_heap.back();
  m_heap.pop_back();
  if (!front.closesSegment && --m_finiteCount[front.segment] == 0) {
    // An emptied segment takes no more keys: they walk past it.
    m_maxima.set(front.segment, -std::numeric_limits<double>::infinity());
  }
  return front.index;
}

}  // namespace itinerix
