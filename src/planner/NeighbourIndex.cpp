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
  CarrierRanges(const std::vector<int>& ids, const std::vector<int>& carriers) {
    const std::size_t n = carriers.size();
    m_sortedIds.reserve(n);
    for (int position : carriers) {
      m_sortedIds.push_back(ids[position]);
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

void NeighbourIndex::reserve(std::size_t areaCount, std::size_t borderCount) {
  m_ids.reserve(areaCount);
  m_offsets.reserve(areaCount + 1);
  m_refs.reserve(borderCount);
}

void NeighbourIndex::add(const Area& area) {
  m_ids.push_back(area.getId());
  const std::vector<AreaBorder>& borders = area.borders();
  m_named.clear();
  for (std::size_t e = 0; e < borders.size(); ++e) {
    m_named.emplace_back(borders[e].neighbourId, static_cast<int>(e));
  }
  // Insertion sort: border lists are short and often already ordered.
  for (std::size_t k = 1; k < m_named.size(); ++k) {
    for (std::size_t i = k; i > 0 && m_named[i] < m_named[i - 1]; --i) {
      std::swap(m_named[i], m_named[i - 1]);
    }
  }
  for (std::size_t k = 0; k < m_named.size();) {
    std::size_t last = k;
    while (last + 1 < m_named.size() && m_named[last + 1].first == m_named[k].first) {
      ++last;
    }
    m_refs.push_back(NeighbourRef{m_named[k].first, 0, 0,
                                  borders[m_named[k].second].border.midpoint(),
                                  borders[m_named[last].second].border.midpoint()});
    k = last + 1;
  }
  m_offsets.push_back(static_cast<std::uint32_t>(m_refs.size()));
}

void NeighbourIndex::finish() {
  const std::size_t n = m_ids.size();
  m_carriers.resize(n);
  std::iota(m_carriers.begin(), m_carriers.end(), 0);
  // Maps usually list their areas by ascending id already.
  if (!std::is_sorted(m_ids.begin(), m_ids.end())) {
    std::stable_sort(m_carriers.begin(), m_carriers.end(),
                     [this](int a, int b) { return m_ids[a] < m_ids[b]; });
  }
  const CarrierRanges ranges(m_ids, m_carriers);
  // Resolve every ref and drop those whose id no area carries.
  std::size_t kept = 0;
  std::size_t from = 0;
  for (std::size_t area = 0; area < n; ++area) {
    const std::size_t end = m_offsets[area + 1];
    for (; from < end; ++from) {
      const std::pair<std::uint32_t, std::uint32_t> carried = ranges.of(m_refs[from].id);
      if (carried.first != carried.second) {
        m_refs[kept] = m_refs[from];
        m_refs[kept].carriersBegin = carried.first;
        m_refs[kept].carriersEnd = carried.second;
        ++kept;
      }
    }
    m_offsets[area + 1] = static_cast<std::uint32_t>(kept);
  }
  m_refs.resize(kept);
  m_refIds.reserve(kept);
  for (const NeighbourRef& ref : m_refs) {
    m_refIds.push_back(ref.id);
  }
  std::vector<std::pair<int, int>>().swap(m_named);
}

const NeighbourRef* NeighbourIndex::find(int area, int id) const {
  // Lists are short: a linear walk beats a binary search here.
  for (std::uint32_t k = m_offsets[area]; k != m_offsets[area + 1]; ++k) {
    if (m_refIds[k] >= id) {
      return m_refIds[k] == id ? &m_refs[k] : nullptr;
    }
  }
  return nullptr;
}

}  // namespace itinerix
