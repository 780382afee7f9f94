#ifndef ITINERIX_PLANNER_SEGMENTMAXIMA_H
#define ITINERIX_PLANNER_SEGMENTMAXIMA_H

#include <cstddef>
#include <vector>

namespace itinerix {

// Maximum tree over a growing row of slots, each -inf until set: answers
// "first slot whose value is strictly greater than x" in logarithmic time.
class SegmentMaxima {
 public:
  SegmentMaxima();

  // Makes slots [0, count) addressable; new slots hold -inf.
  void ensureSize(std::size_t count);
  void set(std::size_t slot, double value);
  // The lowest slot with value > x, or npos.
  std::size_t firstGreater(double x) const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::size_t m_leaves;
  std::vector<double> m_tree;  // heap layout, leaves at [m_leaves, 2 * m_leaves)
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_SEGMENTMAXIMA_H
