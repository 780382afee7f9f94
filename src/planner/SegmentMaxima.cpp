/*
 * Keeps pairwise maxima in an array-shaped binary tree: the root is node 1 and the children of n
 * are 2n and 2n + 1. Growth rebuilds the inner nodes, a write repairs one path to the root, and a
 * search walks down from it.
 */
#include "planner/SegmentMaxima.h"

#include <algorithm>
#include <limits>

namespace itinerix {

namespace {
const double kEmpty = -std::numeric_limits<double>::infinity();
}  // namespace

constexpr std::size_t SegmentMaxima::npos;

SegmentMaxima::SegmentMaxima() : m_leaves(1), m_tree(2, kEmpty) {}

void SegmentMaxima::ensureSize(std::size_t count) {
  if (count <= m_leaves) {
    return;
  }
  std::size_t leaves = m_leaves;
  while (leaves < count) {
    leaves *= 2;
  }
  std::vector<double> tree(2 * leaves, kEmpty);
  std::copy(m_tree.begin() + static_cast<std::ptrdiff_t>(m_leaves), m_tree.end(),
            tree.begin() + static_cast<std::ptrdiff_t>(leaves));
  for (std::size_t node = leaves - 1; node > 0; --node) {
    tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
  }
  m_tree.swap(tree);
  m_leaves = leaves;
}

void SegmentMaxima::set(std::size_t slot, double value) {
  // The slot must already be below m_leaves; call ensureSize first, as the range is not checked
  // here.
  std::size_t node = m_leaves + slot;
  m_tree[node] = value;
  for (node /= 2; node > 0; node /= 2) {
    m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
  }
}

std::size_t SegmentMaxima::firstGreater(double x) const {
  // The negated comparison also returns npos for a NaN x.
  if (!(m_tree[1] > x)) {
    return npos;
  }
  std::size_t node = 1;
  while (node < m_leaves) {
    // Going left whenever possible finds the lowest slot; otherwise the right maximum must exceed
    // x, because the parent's did.
    node = m_tree[2 * node] > x ? 2 * node : 2 * node + 1;
  }
  return node - m_leaves;
}

}  // namespace itinerix
