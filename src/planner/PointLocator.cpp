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
const int kMaxCellsPerSide = 4096;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double magnitudeOf(const std::vector<Area>& areas) {
  double magnitude = 0;
  for (const Area& area : areas) {
    if (!area.convex) {
      continue;
    }
    for (const Vec2& v : area.vertices) {
      if (finite(v)) {
        magnitude = std::max(magnitude, std::max(std::abs(v.x), std::abs(v.y)));
      }
    }
  }
  return magnitude;
}

// The corner box of a well-shaped outline, or false.
bool wellShapedBox(const Area& area, double magnitude, double& x0, double& y0, double& x1,
                   double& y1) {
  const std::vector<Vec2>& v = area.vertices;
  if (!finite(area.centroid)) {
    return false;
  }
  x0 = y0 = std::numeric_limits<double>::infinity();
  x1 = y1 = -std::numeric_limits<double>::infinity();
  for (const Vec2& corner : v) {
    if (!finite(corner)) {
      return false;
    }
    x0 = std::min(x0, corner.x);
    y0 = std::min(y0, corner.y);
    x1 = std::max(x1, corner.x);
    y1 = std::max(y1, corner.y);
  }
  const double size = std::max(x1 - x0, y1 - y0);
  if (!(size >= kMinSizeShare * magnitude) || !(size > 0)) {
    return false;
  }
  const Vec2 c = area.centroid;
  int side = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 a = v[i];
    const Vec2 b = v[i + 1 == v.size() ? 0 : i + 1];
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double length = std::sqrt(ex * ex + ey * ey);
    if (!(length > 0)) {
      return false;
    }
    const double distance = (ex * (c.y - a.y) - ey * (c.x - a.x)) / length;
    if (!(std::abs(distance) >= kMinCentroidShare * size)) {
      return false;
    }
    const int s = distance > 0 ? 1 : -1;
    if (side != 0 && s != side) {
      return false;
    }
    side = s;
  }
  const double margin = kMarginShare * (magnitude + size);
  x0 -= margin;
  y0 -= margin;
  x1 += margin;
  y1 += margin;
  return true;
}

}  // namespace

PointLocator::PointLocator(const std::vector<Area>& areas) : m_magnitude(magnitudeOf(areas)) {
  struct Placed {
    std::uint32_t index;
    double x0, y0, x1, y1;
  };
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!areas[i].convex) {
      continue;  // contains nothing
    }
    Placed p{static_cast<std::uint32_t>(i), 0, 0, 0, 0};
    if (wellShapedBox(areas[i], m_magnitude, p.x0, p.y0, p.x1, p.y1)) {
      placed.push_back(p);
    } else {
      m_everywhere.push_back(p.index);
    }
  }
  if (placed.empty()) {
    return;
  }
  m_bounds = Box{placed[0].x0, placed[0].y0, placed[0].x1, placed[0].y1};
  for (const Placed& p : placed) {
    m_bounds.x0 = std::min(m_bounds.x0, p.x0);
    m_bounds.y0 = std::min(m_bounds.y0, p.y0);
    m_bounds.x1 = std::max(m_bounds.x1, p.x1);
    m_bounds.y1 = std::max(m_bounds.y1, p.y1);
  }
  const double width = m_bounds.x1 - m_bounds.x0;
  const double height = m_bounds.y1 - m_bounds.y0;
  const double count = static_cast<double>(placed.size());
  m_columns = static_cast<int>(
      std::min<double>(kMaxCellsPerSide, std::max(1.0, std::ceil(std::sqrt(count * width / height)))));
  m_rows = static_cast<int>(std::min<double>(
      kMaxCellsPerSide, std::max(1.0, std::ceil(count / static_cast<double>(m_columns)))));
  m_cellWidth = width / m_columns;
  m_cellHeight = height / m_rows;

  // Two passes over the boxes: count per cell, then fill in ascending order.
  std::vector<Placed> gridded;
  gridded.reserve(placed.size());
  for (const Placed& p : placed) {
    const long cells = static_cast<long>(cellColumn(p.x1) - cellColumn(p.x0) + 1) *
                       (cellRow(p.y1) - cellRow(p.y0) + 1);
    if (cells > kMaxCellsPerArea) {
      m_everywhere.push_back(p.index);
    } else {
      gridded.push_back(p);
    }
  }
  std::sort(m_everywhere.begin(), m_everywhere.end());
  const std::size_t cellCount = static_cast<std::size_t>(m_columns) * m_rows;
  m_cellStart.assign(cellCount + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Placed& p : gridded) {
      for (int row = cellRow(p.y0); row <= cellRow(p.y1); ++row) {
        for (int column = cellColumn(p.x0); column <= cellColumn(p.x1); ++column) {
          const std::size_t cell = static_cast<std::size_t>(row) * m_columns + column;
          if (pass == 0) {
            ++m_cellStart[cell + 1];
          } else {
            m_cellAreas[m_cellStart[cell]++] = p.index;
          }
        }
      }
    }
    if (pass == 0) {
      for (std::size_t cell = 0; cell < cellCount; ++cell) {
        m_cellStart[cell + 1] += m_cellStart[cell];
      }
      m_cellAreas.resize(m_cellStart[cellCount]);
    } else {
      // The fill advanced every start to the next cell's start.
      for (std::size_t cell = cellCount; cell > 0; --cell) {
        m_cellStart[cell] = m_cellStart[cell - 1];
      }
      m_cellStart[0] = 0;
    }
  }
}

int PointLocator::cellColumn(double x) const {
  const double column = std::floor((x - m_bounds.x0) / m_cellWidth);
  return static_cast<int>(std::min<double>(m_columns - 1, std::max(0.0, column)));
}

int PointLocator::cellRow(double y) const {
  const double row = std::floor((y - m_bounds.y0) / m_cellHeight);
  return static_cast<int>(std::min<double>(m_rows - 1, std::max(0.0, row)));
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
