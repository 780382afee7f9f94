/*
 * Builds a compact adjacency over a list of areas: one flat array of refs, cut into a run per area
 * by offsets, where each ref points to the range of area positions carrying its id. The
 * constructor groups the positions by id. Then add() must run once per area in list order, because
 * each call closes the next run. finish() comes last, as it frees the lookup tables that add()
 * depends on.
 */
#include "planner/NeighbourIndex.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace itinerix {

constexpr std::uint32_t NeighbourRef::kSameAsFirst;

NeighbourIndex::NeighbourIndex(std::vector<int> ids, std::size_t borderCount)
    : m_ids(std::move(ids)) {
  const std::size_t n = m_ids.size();
  m_offsets.reserve(n + 1);
  m_refs.reserve(borderCount);
  m_refIds.reserve(borderCount);
  m_carriers.resize(n);
  std::iota(m_carriers.begin(), m_carriers.end(), 0);
  // Maps usually list their areas by ascending id already.
  if (!std::is_sorted(m_ids.begin(), m_ids.end())) {
    // Stability keeps positions that share an id ascending: ids 7, 3, 7 give carriers 1, 0, 2.
    std::stable_sort(m_carriers.begin(), m_carriers.end(),
                     [this](int a, int b) { return m_ids[a] < m_ids[b]; });
  }
  m_sortedIds.reserve(n);
  for (int position : m_carriers) {
    m_sortedIds.push_back(m_ids[position]);
  }
  if (n == 0) {
    return;
  }
  m_minId = m_sortedIds.front();
  // Widened to long long, since the distance between two int ids can overflow int.
  const long long span = static_cast<long long>(m_sortedIds.back()) - m_minId + 1;
  // Bounds the table's memory by the number of areas: 10 areas allow a span of up to 56 ids.
  if (span <= 4 * static_cast<long long>(n) + 16) {
    m_idTable.assign(static_cast<std::size_t>(span), std::make_pair(0u, 0u));
    for (std::size_t k = 0; k < n;) {
      std::size_t end = k;
      while (end < n && m_sortedIds[end] == m_sortedIds[k]) {
        ++end;
      }
      // Ids inside the span that no area carries keep (0, 0), which reads as an empty range.
      m_idTable[static_cast<std::size_t>(static_cast<long long>(m_sortedIds[k]) - m_minId)] =
          std::make_pair(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(end));
      k = end;
    }
  }
}

std::pair<std::uint32_t, std::uint32_t> NeighbourIndex::carriersOf(int id) const {
  if (!m_idTable.empty()) {
    const long long slot = static_cast<long long>(id) - m_minId;
    if (slot < 0 || slot >= static_cast<long long>(m_idTable.size())) {
      return std::make_pair(0u, 0u);
    }
    return m_idTable[static_cast<std::size_t>(slot)];
  }
  const auto range = std::equal_range(m_sortedIds.begin(), m_sortedIds.end(), id);
  return std::make_pair(static_cast<std::uint32_t>(range.first - m_sortedIds.begin()),
                        static_cast<std::uint32_t>(range.second - m_sortedIds.begin()));
}

void NeighbourIndex::add(const Area& area) {
  const std::vector<AreaBorder>& borders = area.borders();
  m_named.clear();
  for (std::size_t e = 0; e < borders.size(); ++e) {
    m_named.emplace_back(borders[e].neighbourId, static_cast<int>(e));
  }
  // Insertion sort: border lists are short and often already ordered.
  for (std::size_t k = 1; k < m_named.size(); ++k) {
    // Pairs compare by id, then by entry, so each group of equal ids starts with its first listed
    // border and ends with its last. Borders naming 5, 2, 5 become (2, 1), (5, 0), (5, 2), and the
    // ref for 5 takes its midpoints from entries 0 and 2.
    for (std::size_t i = k; i > 0 && m_named[i] < m_named[i - 1]; --i) {
      std::swap(m_named[i], m_named[i - 1]);
    }
  }
  for (std::size_t k = 0; k < m_named.size();) {
    std::size_t last = k;
    while (last + 1 < m_named.size() && m_named[last + 1].first == m_named[k].first) {
      ++last;
    }
    const std::pair<std::uint32_t, std::uint32_t> carried = carriersOf(m_named[k].first);
    if (carried.first != carried.second) {
      NeighbourRef ref{m_carriers[carried.first], carried.first, carried.second,
                       NeighbourRef::kSameAsFirst, borders[m_named[k].second].border.midpoint()};
      if (last != k) {
        ref.lastMidpointSlot = static_cast<std::uint32_t>(m_lastMidpoints.size());
        m_lastMidpoints.push_back(borders[m_named[last].second].border.midpoint());
      }
      m_refs.push_back(ref);
      m_refIds.push_back(m_named[k].first);
    }
    k = last + 1;
  }
  // Pushed even when no ref was added, so that such an area gets an empty run and later areas keep
  // their place.
  m_offsets.push_back(static_cast<std::uint32_t>(m_refs.size()));
}

void NeighbourIndex::finish() {
  // Swapping with a temporary releases the memory, which clear() would keep.
  std::vector<int>().swap(m_sortedIds);
  std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(m_idTable);
  std::vector<std::pair<int, int>>().swap(m_named);
}

const NeighbourRef* NeighbourIndex::find(int area, int id) const {
  // Lists are short: a linear walk beats a binary search here.
  for (std::uint32_t k = m_offsets[area]; k != m_offsets[area + 1]; ++k) {
    // Ids ascend within a run, so the first one not below the wanted id settles the search.
    if (m_refIds[k] >= id) {
      return m_refIds[k] == id ? &m_refs[k] : nullptr;
    }
  }
  return nullptr;
}

}  // namespace itinerix
