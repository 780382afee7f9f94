#include "planner/NeighbourIndex.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace itinerix {

namespace {

// Range of carriers per id: a direct table when the ids are dense enough,
// else a binary search over the sorted ids.
class CarrierRanges {
 public:
  CarrierRanges(const std::vector<Area>& areas, const std::vector<int>& carriers) {
    const std::size_t n = carriers.size();
    m_sortedIds.reserve(n);
    for (int position : carriers) {
      m_sortedIds.push_back(areas[position].getId());
    }
    if (n == 0) {
      return;
    }
    m_minId = m_sortedIds.front();
    const long long span = static_cast<long long>(m_sortedIds.back()) - m_minId + 1;
    if (span <= 4 * static_cast<long long>(n) + 16) {
      m_table.assign(static_cast<std::size_t>(span), std::make_pair(0u, 0u));
      for (std::size_t k = 0; k < n;) {
        std::size_t end = k;
        while (end < n && m_sortedIds[end] == m_sortedIds[k]) {
          ++end;
        }
        m_table[static_cast<std::size_t>(static_cast<long long>(m_sortedIds[k]) - m_minId)] =
            std::make_pair(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(end));
        k = end;
      }
    }
  }

  std::pair<std::uint32_t, std::uint32_t> of(int id) const {
    if (!m_table.empty()) {
      const long long slot = static_cast<long long>(id) - m_minId;
      if (slot < 0 || slot >= static_cast<long long>(m_table.size())) {
        return std::make_pair(0u, 0u);
      }
      return m_table[static_cast<std::size_t>(slot)];
    }
    const auto range = std::equal_range(m_sortedIds.begin(), m_sortedIds.end(), id);
    return std::make_pair(static_cast<std::uint32_t>(range.first - m_sortedIds.begin()),
                          static_cast<std::uint32_t>(range.second - m_sortedIds.begin()));
  }

 private:
  std::vector<int> m_sortedIds;
  int m_minId = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_table;
};

}  // namespace

NeighbourIndex::NeighbourIndex(const std::vector<Area>& areas) {
  const std::size_t n = areas.size();
  m_carriers.resize(n);
  std::iota(m_carriers.begin(), m_carriers.end(), 0);
  std::stable_sort(m_carriers.begin(), m_carriers.end(),
                   [&areas](int a, int b) { return areas[a].getId() < areas[b].getId(); });
  const CarrierRanges ranges(areas, m_carriers);

  std::size_t borderCount = 0;
  for (const Area& area : areas) {
    borderCount += area.borders().size();
  }
  m_refs.reserve(borderCount);
  m_offsets.reserve(n + 1);
  m_offsets.push_back(0);
  std::vector<std::pair<int, int>> named;  // (neighbour id, entry), reused per area
  for (const Area& area : areas) {
    const std::vector<AreaBorder>& borders = area.borders();
    named.clear();
    for (std::size_t e = 0; e < borders.size(); ++e) {
      named.emplace_back(borders[e].neighbourId, static_cast<int>(e));
    }
    std::sort(named.begin(), named.end());
    for (std::size_t k = 0; k < named.size();) {
      std::size_t last = k;
      while (last + 1 < named.size() && named[last + 1].first == named[k].first) {
        ++last;
      }
      const std::pair<std::uint32_t, std::uint32_t> carried = ranges.of(named[k].first);
      if (carried.first != carried.second) {
        m_refs.push_back(NeighbourRef{named[k].first, named[k].second, named[last].second,
                                      carried.first, carried.second});
      }
      k = last + 1;
    }
    m_offsets.push_back(static_cast<std::uint32_t>(m_refs.size()));
  }
}

const NeighbourRef* NeighbourIndex::find(int area, int id) const {
  const NeighbourRef* first = begin(area);
  const NeighbourRef* last = end(area);
  const NeighbourRef* it = std::lower_bound(
      first, last, id, [](const NeighbourRef& ref, int value) { return ref.id < value; });
  return it != last && it->id == id ? it : nullptr;
}

}  // namespace itinerix
