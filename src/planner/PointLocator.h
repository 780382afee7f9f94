#ifndef ITINERIX_PLANNER_POINTLOCATOR_H
#define ITINERIX_PLANNER_POINTLOCATOR_H

#include <cstdint>
#include <vector>

#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {

// Point location over one area list that gives the same answer as scanning
// the list in order with contains(): the first containing position, or -1.
// Built by adding the areas in list order, then finish().
//
// Only well-shaped areas go into a uniform grid, each under its corner box
// widened by a margin; all others that can contain points are checked on
// every query. M is 8 times the largest corner coordinate up to 1e50.
// Well-shaped means corners within +-1e50, edges at least 1e-50 long (so that
// nothing in the set-up overflows or underflows), not tiny against M, and
// the centroid strictly on one side of every edge, at least 1e-3 of the box
// size away. For such an outline every
// point that the containment test can accept, rounding included, lies within
// the widened box as long as |x|, |y| <= M (the error of the test stays below
// 1e-14 * M, while a point outside the widened box is at least 7e-10 * M off
// some edge line on the far side from the centroid); queries beyond M or with
// non-finite coordinates fall back to the scan.
class PointLocator {
 public:
  void reserve(std::size_t areaCount);
  void add(const Area& area);
  void finish();

  int locate(const std::vector<Area>& areas, Vec2 p) const;

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  struct Candidate {
    std::uint32_t index;
    bool wellShaped;
    Box box;
  };
  int scan(const std::vector<Area>& areas, Vec2 p) const;
  int cellColumn(double x) const;
  int cellRow(double y) const;

  std::uint32_t m_added = 0;
  double m_largestCoordinate = 0;
  std::vector<Candidate> m_candidates;  // convex areas, until finish()

  double m_magnitude = 0;
  Box m_bounds{0, 0, 0, 0};
  int m_columns = 0;
  int m_rows = 0;
  double m_columnsPerUnit = 0;
  double m_rowsPerUnit = 0;
  std::vector<std::uint32_t> m_cellStart;   // m_columns * m_rows + 1 offsets
  std::vector<std::uint32_t> m_cellAreas;   // ascending positions per cell
  std::vector<std::uint32_t> m_everywhere;  // ascending positions checked on every query
};

}  // namespace itinerix

#endif  // ITINERIX_PLANNER_POINTLOCATOR_H
