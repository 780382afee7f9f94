/*
 * Queues area indexes in a 4-ary min-heap of packed integers whose top bits number the segment a
 * key fell into. A push asks the segment maxima where the key belongs, packs the entry and sifts
 * it up; a pop refills the root from the back and sifts down. Both keep the maxima and the
 * per-segment counts in step with the heap, because later pushes are placed by them.
 */
#include "planner/OpenList.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace itinerix {

namespace {

// Unsigned integers in the order of the doubles they come from, NaN aside;
// -0 and +0 compare equal, so both map to the bits of +0.
std::uint64_t orderBits(double key) {
  std::uint64_t bits;
  const double normal = key == 0 ? 0.0 : key;
  std::memcpy(&bits, &normal, sizeof bits);
  const std::uint64_t sign = std::uint64_t{1} << 63;
  // Flipping a negative puts larger magnitudes lower and clears the top bit, which positives get
  // set: -2, -1 and +0 give 0x3FFF..., 0x400F... and 0x8000....
  return (bits & sign) != 0 ? ~bits : bits | sign;
}

}  // namespace

void OpenList::push(int index, double key) {
  assert(m_indexOfArrival.size() < (std::size_t{1} << 31));
  const std::uint32_t arrival = static_cast<std::uint32_t>(m_indexOfArrival.size());
  m_indexOfArrival.push_back(index);
  std::uint64_t rank;
  std::uint64_t keyBits = 0;
  if (std::isnan(key)) {
    rank = 2 * static_cast<std::uint64_t>(m_lastSegment) + 1;
    ++m_lastSegment;
    m_maxima.ensureSize(m_lastSegment + 1);
  } else {
    // A segment found here keeps its maximum, which already exceeds the key. Pushing 5, NaN, 3, 7
    // gives ranks 0, 1, 0, 2, so they pop as 3, 5, NaN, 7.
    std::size_t segment = m_maxima.firstGreater(key);
    if (segment == SegmentMaxima::npos) {
      // Nothing queued is greater: the end of the last segment, whose largest key it becomes.
      segment = m_lastSegment;
      m_maxima.set(segment, key);
    }
    rank = 2 * static_cast<std::uint64_t>(segment);
    keyBits = orderBits(key);
    if (m_finiteCount.size() <= segment) {
      m_finiteCount.resize(segment + 1, 0);
    }
    ++m_finiteCount[segment];
  }
  const Entry entry = (static_cast<Entry>(rank) << 96) | (static_cast<Entry>(keyBits) << 32) |
                      static_cast<Entry>(arrival);
  m_heap.push_back(entry);
  siftUp(m_heap.size() - 1, entry);
}

void OpenList::siftUp(std::size_t hole, Entry entry) {
  while (hole > 0) {
    const std::size_t parent = (hole - 1) / 4;
    if (!popsBefore(entry, m_heap[parent])) {
      break;
    }
    m_heap[hole] = m_heap[parent];
    hole = parent;
  }
  m_heap[hole] = entry;
}

void OpenList::siftDown(Entry entry) {
  const std::size_t size = m_heap.size();
  std::size_t hole = 0;
  for (;;) {
    const std::size_t first = 4 * hole + 1;
    if (first >= size) {
      break;
    }
    std::size_t least = first;
    // A full set of four takes three comparisons as two pairs and a final.
    if (first + 3 < size) {
      const std::size_t low = popsBefore(m_heap[first + 1], m_heap[first]) ? first + 1 : first;
      const std::size_t high =
          popsBefore(m_heap[first + 3], m_heap[first + 2]) ? first + 3 : first + 2;
      least = popsBefore(m_heap[high], m_heap[low]) ? high : low;
    } else {
      for (std::size_t child = first + 1; child < size; ++child) {
        least = popsBefore(m_heap[child], m_heap[least]) ? child : least;
      }
    }
    if (!popsBefore(m_heap[least], entry)) {
      break;
    }
    m_heap[hole] = m_heap[least];
    hole = least;
  }
  m_heap[hole] = entry;
}

int OpenList::pop() {
  const Entry front = m_heap.front();
  const Entry last = m_heap.back();
  m_heap.pop_back();
  if (!m_heap.empty()) {
    siftDown(last);
  }
  const std::uint64_t rank = static_cast<std::uint64_t>(front >> 96);
  const std::size_t segment = static_cast<std::size_t>(rank / 2);
  // The front is its segment's smallest entry, so the recorded maximum stays true until the count
  // reaches zero.
  if (rank % 2 == 0 && --m_finiteCount[segment] == 0) {
    // An emptied segment takes no more keys: they walk past it.
    m_maxima.set(segment, -std::numeric_limits<double>::infinity());
  }
  return indexOf(front);
}

}  // namespace itinerix
