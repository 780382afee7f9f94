#ifndef ITINERIX_PLANNER_POINTLOCATOR_H
#define ITINERIX_PLANNER_POINTLOCATOR_H

#include <cstdint>
#include <vector>

#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {

// Point location over one area list that gives the same answer as scanning
// the list in order with contains(): the first containing position, or -1.
//
// Only well-shaped areas go into a uniform grid, each under its corner box
// widened by a margin; all others that can contain points are checked on
// every query. Well-shaped means finite, not tiny against the map's
// coordinate magnitude M, and with the centroid strictly on one side of every
// edge, at least 1e-3 of the box size away. For such an outline every point
// that the containment test can accept, rounding included, lies within the
// widened box as long as |x|, |y| <= M; queries beyond M or with non-finite
// coordinates fall back to the scan.
class PointLocator {
 public:
  explicit PointLocator(const std::vector<Area>& areas);

  int locate(const std::vector<Area>& areas, Vec2 p) const;

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  int scan(const std::vector<Area>& areas, Vec2 p) const;
  int cellColumn(double x) const;
  int cellRow(double y) const;

  double m_magnitude = 0;
  Box m_bounds{0, 0, 0, 0};
  int m_columns = 0;
  int m_rows = 0;
  double m_cellWidth = 0;
  double m_cellHeight = 0;
  std::vector<std::uint32_t> m_cellStart;  // m_columns * m_rows + 1 offsets
  std::vector<std::uint32_t> m_cellAreas;  // ascending positions per cell
  std::vector<std::uint32_t> m_everywhere;  // ascending positions checked on every query
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_POINTLOCATOR_H
