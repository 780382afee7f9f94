#include "planner/PointLocator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "planner/RoutePlanner.h"

namespace itinerix {

namespace {

// Against rounding, both in the containment test and in this classification;
// the containment test's own error is below 1e-14 * M.
const double kMinSizeShare = 1e-8;      // of M
const double kMinCentroidShare = 1e-3;  // of the box size
const double kMarginShare = 1e-6;       // of M and of the box size
const long kMaxCellsPerArea = 64;
// Queries up to this multiple of the largest corner coordinate use the grid.
const double kDomainFactor = 8;
const int kMaxCellsPerSide = 4096;
// Outlines go into the grid only with corners within this magnitude and
// edges at least this long (squared): every product of the shape test and of
// the grid set-up then stays far from overflow and underflow. Larger or finer
// outlines are checked on every query, as a scan would.
const double kLargestIndexedCoordinate = 1e50;
const double kLeastIndexedEdgeSquare = 1e-100;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool indexable(Vec2 p) {
  return std::abs(p.x) <= kLargestIndexedCoordinate && std::abs(p.y) <= kLargestIndexedCoordinate;
}

// Clamped to [0, count - 1] before the conversion, so that only an in-range
// value is converted; NaN gives 0.
int cellOf(double position, int count) {
  if (!(position > 0)) {
    return 0;
  }
  return position < count ? static_cast<int>(position) : count - 1;
}

// The corner box of an outline and whether its centroid lies strictly on
// one side of every edge, well away from it; false for non-finite outlines
// and for those outside the indexed range (NaN compares false there too).
bool boxAndShape(const Area& area, double& x0, double& y0, double& x1, double& y1) {
  const std::vector<Vec2>& v = area.vertices;
  x0 = y0 = std::numeric_limits<double>::infinity();
  x1 = y1 = -std::numeric_limits<double>::infinity();
  bool inRange = indexable(area.centroid);
  for (const Vec2& corner : v) {
    inRange = inRange && indexable(corner);
    x0 = std::min(x0, corner.x);
    y0 = std::min(y0, corner.y);
    x1 = std::max(x1, corner.x);
    y1 = std::max(y1, corner.y);
  }
  const double size = std::max(x1 - x0, y1 - y0);
  if (!inRange || !(size > 0)) {
    return false;
  }
  const Vec2 c = area.centroid;
  const double least = kMinCentroidShare * size;
  int side = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 a = v[i];
    const Vec2 b = v[i + 1 == v.size() ? 0 : i + 1];
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double lengthSquared = ex * ex + ey * ey;
    // The centroid's distance from the edge line, cross / length, compared squared.
    const double cross = ex * (c.y - a.y) - ey * (c.x - a.x);
    if (!(lengthSquared >= kLeastIndexedEdgeSquare) ||
        !(cross * cross >= least * least * lengthSquared)) {
      return false;
    }
    const int s = cross > 0 ? 1 : -1;
    if (side != 0 && s != side) {
      return false;
    }
    side = s;
  }
  return true;
}

}  // namespace

void PointLocator::reserve(std::size_t areaCount) { m_candidates.reserve(areaCount); }

void PointLocator::add(const Area& area) {
  const std::uint32_t index = m_added++;
  if (!area.convex || area.surfaceArea == 0) {
    return;  // contains nothing
  }
  Candidate c{index, false, Box{0, 0, 0, 0}};
  c.wellShaped = boxAndShape(area, c.box.x0, c.box.y0, c.box.x1, c.box.y1);
  if (c.wellShaped) {
    m_largestCoordinate = std::max(m_largestCoordinate, std::max(std::max(-c.box.x0, c.box.x1),
                                                                 std::max(-c.box.y0, c.box.y1)));
  } else {
    for (const Vec2& v : area.vertices) {
      if (indexable(v)) {
        m_largestCoordinate = std::max(m_largestCoordinate, std::max(std::abs(v.x), std::abs(v.y)));
      }
    }
  }
  m_candidates.push_back(c);
}

void PointLocator::finish() {
  m_magnitude = kDomainFactor * m_largestCoordinate;
  std::vector<Candidate> placed;
  for (Candidate& c : m_candidates) {
    const double size = std::max(c.box.x1 - c.box.x0, c.box.y1 - c.box.y0);
    if (!c.wellShaped || !(size >= kMinSizeShare * m_magnitude)) {
      m_everywhere.push_back(c.index);
      continue;
    }
    const double margin = kMarginShare * (m_magnitude + size);
    c.box.x0 -= margin;
    c.box.y0 -= margin;
    c.box.x1 += margin;
    c.box.y1 += margin;
    placed.push_back(c);
  }
  std::vector<Candidate>().swap(m_candidates);
  if (placed.empty()) {
    return;
  }
  m_bounds = placed[0].box;
  for (const Candidate& p : placed) {
    m_bounds.x0 = std::min(m_bounds.x0, p.box.x0);
    m_bounds.y0 = std::min(m_bounds.y0, p.box.y0);
    m_bounds.x1 = std::max(m_bounds.x1, p.box.x1);
    m_bounds.y1 = std::max(m_bounds.y1, p.box.y1);
  }
  const double width = m_bounds.x1 - m_bounds.x0;
  const double height = m_bounds.y1 - m_bounds.y0;
  // About two areas per cell: each box then covers one to four cells.
  const double count = std::max(1.0, 0.5 * static_cast<double>(placed.size()));
  m_columns = static_cast<int>(std::min<double>(
      kMaxCellsPerSide, std::max(1.0, std::ceil(std::sqrt(count * width / height)))));
  m_rows = static_cast<int>(std::min<double>(
      kMaxCellsPerSide, std::max(1.0, std::ceil(count / static_cast<double>(m_columns)))));
  m_columnsPerUnit = m_columns / width;
  m_rowsPerUnit = m_rows / height;

  // Cell ranges of the boxes; a box over too many cells is checked everywhere.
  struct Span {
    std::uint32_t index;
    int column0, column1, row0, row1;
  };
  std::vector<Span> spans;
  spans.reserve(placed.size());
  for (const Candidate& p : placed) {
    const Span span{p.index, cellColumn(p.box.x0), cellColumn(p.box.x1), cellRow(p.box.y0),
                    cellRow(p.box.y1)};
    const long cells =
        static_cast<long>(span.column1 - span.column0 + 1) * (span.row1 - span.row0 + 1);
    if (cells > kMaxCellsPerArea) {
      m_everywhere.push_back(p.index);
    } else {
      spans.push_back(span);
    }
  }
  std::vector<Candidate>().swap(placed);
  std::sort(m_everywhere.begin(), m_everywhere.end());

  // Count per cell, then fill in ascending area order.
  const std::size_t cellCount = static_cast<std::size_t>(m_columns) * m_rows;
  m_cellStart.assign(cellCount + 1, 0);
  for (const Span& span : spans) {
    for (int row = span.row0; row <= span.row1; ++row) {
      for (int column = span.column0; column <= span.column1; ++column) {
        ++m_cellStart[static_cast<std::size_t>(row) * m_columns + column + 1];
      }
    }
  }
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    m_cellStart[cell + 1] += m_cellStart[cell];
  }
  m_cellAreas.resize(m_cellStart[cellCount]);
  for (const Span& span : spans) {
    for (int row = span.row0; row <= span.row1; ++row) {
      for (int column = span.column0; column <= span.column1; ++column) {
        m_cellAreas[m_cellStart[static_cast<std::size_t>(row) * m_columns + column]++] = span.index;
      }
    }
  }
  // The fill advanced every start to the next cell's start.
  for (std::size_t cell = cellCount; cell > 0; --cell) {
    m_cellStart[cell] = m_cellStart[cell - 1];
  }
  m_cellStart[0] = 0;
}

int PointLocator::cellColumn(double x) const {
  return cellOf((x - m_bounds.x0) * m_columnsPerUnit, m_columns);
}

int PointLocator::cellRow(double y) const {
  return cellOf((y - m_bounds.y0) * m_rowsPerUnit, m_rows);
}

int PointLocator::scan(const std::vector<Area>& areas, Vec2 p) const {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].contains(p)) {
      return static_cast<int>(i);
    }
  }
  return kNoArea;
}

int PointLocator::locate(const std::vector<Area>& areas, Vec2 p) const {
  if (!finite(p) || std::abs(p.x) > m_magnitude || std::abs(p.y) > m_magnitude) {
    return scan(areas, p);
  }
  const std::uint32_t* cellBegin = nullptr;
  const std::uint32_t* cellEnd = nullptr;
  if (!m_cellStart.empty() && p.x >= m_bounds.x0 && p.x <= m_bounds.x1 && p.y >= m_bounds.y0 &&
      p.y <= m_bounds.y1) {
    const std::size_t cell = static_cast<std::size_t>(cellRow(p.y)) * m_columns + cellColumn(p.x);
    cellBegin = m_cellAreas.data() + m_cellStart[cell];
    cellEnd = m_cellAreas.data() + m_cellStart[cell + 1];
  }
  // Merge the cell's candidates with the everywhere list, in list order.
  const std::uint32_t* other = m_everywhere.data();
  const std::uint32_t* otherEnd = other + m_everywhere.size();
  while (cellBegin != cellEnd || other != otherEnd) {
    std::uint32_t next;
    if (other == otherEnd || (cellBegin != cellEnd && *cellBegin < *other)) {
      next = *cellBegin++;
    } else {
      next = *other++;
    }
    if (areas[next].contains(p)) {
      return static_cast<int>(next);
    }
  }
  return kNoArea;
}

}  // namespace itinerix
