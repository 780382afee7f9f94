#ifndef ITINERIX_PLANNER_NEIGHBOURINDEX_H
#define ITINERIX_PLANNER_NEIGHBOURINDEX_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {

// One distinct neighbour id named in an area's border list, with the
// midpoint of the first entry naming it (what getBorder and hasBorder see),
// that of the last one (what getBorderDistance measures) and the areas that
// carry the id.
struct NeighbourRef {
  int id;
  std::uint32_t carriersBegin;  // range in NeighbourIndex::carriers()
  std::uint32_t carriersEnd;
  Vec2 firstMidpoint;
  Vec2 lastMidpoint;
};

// Adjacency of one area list read from the border lists: area positions
// grouped by id, and per area its distinct neighbour ids sorted by id. Ids
// that no area carries are left out: they name no candidate. Built from the
// ids of all areas, then by adding the areas in list order, then finish().
class NeighbourIndex {
 public:
  NeighbourIndex() = default;
  NeighbourIndex(std::vector<int> ids, std::size_t borderCount);

  void add(const Area& area);
  // Drops what only the building needed.
  void finish();

  const NeighbourRef* begin(int area) const { return m_refs.data() + m_offsets[area]; }
  const NeighbourRef* end(int area) const { return m_refs.data() + m_offsets[area + 1]; }
  // The ref of `id` in the area's list, or nullptr.
  const NeighbourRef* find(int area, int id) const;
  // Area positions ordered by (id, position).
  const std::vector<int>& carriers() const { return m_carriers; }
  int idOf(int area) const { return m_ids[area]; }

 private:
  // Range in m_carriers of the areas carrying `id`; empty when none does.
  std::pair<std::uint32_t, std::uint32_t> carriersOf(int id) const;

  std::vector<int> m_ids;
  std::vector<std::uint32_t> m_offsets{0};
  std::vector<NeighbourRef> m_refs;
  std::vector<int> m_refIds;  // m_refs[k].id again, compact for the walks of find()
  std::vector<int> m_carriers;

  // Building only: the ids in carrier order, and a direct table from id to
  // carrier range when the ids are dense (else a binary search).
  std::vector<int> m_sortedIds;
  int m_minId = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_idTable;
  std::vector<std::pair<int, int>> m_named;  // (neighbour id, entry) of one area
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_NEIGHBOURINDEX_H
