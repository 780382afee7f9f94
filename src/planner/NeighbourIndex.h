#ifndef ITINERIX_PLANNER_NEIGHBOURINDEX_H
#define ITINERIX_PLANNER_NEIGHBOURINDEX_H

#include <cstdint>
#include <vector>

#include "planner/Area.h"

namespace itinerix {

// One distinct neighbour id named in an area's border list, with the first
// entry naming it (what getBorder and hasBorder see), the last one (what
// getBorderDistance measures) and the areas that carry the id.
struct NeighbourRef {
  int id;
  int firstEntry;
  int lastEntry;
  std::uint32_t carriersBegin;  // range in NeighbourIndex::carriers()
  std::uint32_t carriersEnd;
};

// Adjacency of one area list read from the border lists: area positions
// grouped by id, and per area its distinct neighbour ids sorted by id. Ids
// that no area carries are left out: they name no candidate.
class NeighbourIndex {
 public:
  explicit NeighbourIndex(const std::vector<Area>& areas);

  const NeighbourRef* begin(int area) const { return m_refs.data() + m_offsets[area]; }
  const NeighbourRef* end(int area) const { return m_refs.data() + m_offsets[area + 1]; }
  // The ref of `id` in the area's list, or nullptr.
  const NeighbourRef* find(int area, int id) const;
  // Area positions ordered by (id, position).
  const std::vector<int>& carriers() const { return m_carriers; }

 private:
  std::vector<std::uint32_t> m_offsets;
  std::vector<NeighbourRef> m_refs;
  std::vector<int> m_carriers;
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_NEIGHBOURINDEX_H
