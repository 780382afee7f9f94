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
// midpoint of the first entry naming it (what getBorder and hasBorder see)
// and the areas that carry the id. The midpoint of the last entry naming it
// (what getBorderDistance measures) is the same unless the id is named twice;
// NeighbourIndex::lastMidpoint() gives it.
struct NeighbourRef {
  // carriers()[carriersBegin], here so that the common single carrier costs
  // no second read. The id itself is NeighbourIndex::namedId().
  int firstCarrier;
  std::uint32_t carriersBegin;  // range in NeighbourIndex::carriers(), never empty
  std::uint32_t carriersEnd;
  std::uint32_t lastMidpointSlot;  // kSameAsFirst, or a slot of the index's own list
  Vec2 firstMidpoint;

  static constexpr std::uint32_t kSameAsFirst = static_cast<std::uint32_t>(-1);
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
  int namedId(const NeighbourRef& ref) const { return m_refIds[&ref - m_refs.data()]; }
  Vec2 lastMidpoint(const NeighbourRef& ref) const {
    return ref.lastMidpointSlot == NeighbourRef::kSameAsFirst
               ? ref.firstMidpoint
               : m_lastMidpoints[ref.lastMidpointSlot];
  }

 private:
  // Range in m_carriers of the areas carrying `id`; empty when none does.
  std::pair<std::uint32_t, std::uint32_t> carriersOf(int id) const;

  std::vector<int> m_ids;
  std::vector<std::uint32_t> m_offsets{0};
  std::vector<NeighbourRef> m_refs;
  std::vector<int> m_refIds;  // id of m_refs[k], compact for the walks of find()
  std::vector<int> m_carriers;
  std::vector<Vec2> m_lastMidpoints;  // of ids named more than once

  // Building only: the ids in carrier order, and a direct table from id to
  // carrier range when the ids are dense (else a binary search).
  std::vector<int> m_sortedIds;
  int m_minId = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_idTable;
  std::vector<std::pair<int, int>> m_named;  // (neighbour id, entry) of one area
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_NEIGHBOURINDEX_H
