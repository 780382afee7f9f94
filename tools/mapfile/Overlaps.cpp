/*
 * Finds the pairs of convex outlines whose interiors intersect. findOverlaps reduces each
 * non-empty outline to a bounding box, lets BoxGrid spread the box indices over cells, and
 * compares only outlines listed in the same cell. Such a pair is tested in one cell at most, first
 * by its boxes and then by projecting both outlines onto the normals of their edges. The tolerance
 * is worked out per pair from its coordinates and used in both tests.
 */
#include "Overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace itinerix {
namespace {

constexpr double kRelativeTolerance = 1e-9;

struct Box {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
};

// Needs at least one corner, since the first one seeds all four sides; findOverlaps leaves empty
// outlines out.
Box boundsOf(const std::vector<Vec2>& outline) {
  Box box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const Vec2& p : outline) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
  }
  return box;
}

// Measures distance from the origin, not the size of the outlines, because the rounding error of a
// double grows with the magnitude of the coordinate.
double scaleOf(const Box& a, const Box& b) {
  return std::max({std::fabs(a.minX), std::fabs(a.minY), std::fabs(a.maxX), std::fabs(a.maxY), std::fabs(b.minX),
                   std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
}

bool boxesOverlap(const Box& a, const Box& b, double tolerance) {
  return std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX) > tolerance &&
         std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY) > tolerance;
}

// Projections of both outlines onto the normal of every edge of `edges`
// overlap by more than the tolerance.
bool noSeparatingEdge(const std::vector<Vec2>& edges, const std::vector<Vec2>& a, const std::vector<Vec2>& b,
                      double tolerance) {
  const std::size_t n = edges.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& p = edges[i];
    const Vec2& q = edges[(i + 1) % n];
    // The edge turned by a quarter and not normalised: (0,0) to (2,0) gives (0,2), so projections
    // come out twice as long and the tolerance is multiplied by length below.
    const Vec2 normal(p.y - q.y, q.x - p.x);
    const double length = normal.length();
    // A repeated corner gives a zero normal: every projection would be 0, and the pair would count
    // as separated without being so.
    if (length == 0) {
      continue;
    }
    double minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
    for (const Vec2& v : a) {
      minA = std::min(minA, normal.dot(v));
      maxA = std::max(maxA, normal.dot(v));
    }
    for (const Vec2& v : b) {
      minB = std::min(minB, normal.dot(v));
      maxB = std::max(maxB, normal.dot(v));
    }
    if (std::min(maxA, maxB) - std::max(minA, minB) <= tolerance * length) {
      return false;
    }
  }
  return true;
}

// If two convex polygons can be separated, the normal of an edge of one of them shows it, so the
// edges of both are tried.
bool convexOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b, double tolerance) {
  return noSeparatingEdge(a, a, b, tolerance) && noSeparatingEdge(b, a, b, tolerance);
}

// Uniform grid over the union of the boxes, cells about the mean box size,
// at most four cells per outline.
class BoxGrid {
 public:
  BoxGrid(const std::vector<Box>& boxes, const std::vector<std::size_t>& members) {
    Box all = boxes[members[0]];
    double sizeSum = 0;
    for (std::size_t m : members) {
      const Box& b = boxes[m];
      all = Box{std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
                std::max(all.maxY, b.maxY)};
      sizeSum += std::max(b.maxX - b.minX, b.maxY - b.minY);
    }
    originX_ = all.minX;
    originY_ = all.minY;
    const double width = all.maxX - all.minX;
    const double height = all.maxY - all.minY;
    cell_ = std::max(sizeSum / static_cast<double>(members.size()), std::max(width, height) * 1e-6);
    if (!(cell_ > 0) || !std::isfinite(width / cell_) || !std::isfinite(height / cell_)) {
      // Extents beyond the double range: one cell, every pair tested.
      cell_ = INFINITY;
      cells_.resize(1);
      cells_[0] = members;
      return;
    }
    // Ten members allow 56 cells: an extent of 100 by 100 with cells of 10 needs 11 * 11 = 121, so
    // the cell doubles to 20, and 6 * 6 = 36 fits.
    const double cap = 4.0 * static_cast<double>(members.size()) + 16.0;
    while ((std::floor(width / cell_) + 1) * (std::floor(height / cell_) + 1) > cap) {
      cell_ *= 2;
    }
    columns_ = static_cast<std::size_t>(std::floor(width / cell_)) + 1;
    rows_ = static_cast<std::size_t>(std::floor(height / cell_)) + 1;
    cells_.resize(columns_ * rows_);
    // Members come in ascending order, so each cell lists them ascending too; findOverlaps relies
    // on this for i < j.
    for (std::size_t m : members) {
      const Box& b = boxes[m];
      for (std::size_t r = rowOf(b.minY); r <= rowOf(b.maxY); ++r) {
        for (std::size_t c = columnOf(b.minX); c <= columnOf(b.maxX); ++c) {
          cells_[r * columns_ + c].push_back(m);
        }
      }
    }
  }

  std::size_t columnOf(double x) const {
    return std::min(columns_ - 1, static_cast<std::size_t>(std::max(0.0, std::floor((x - originX_) / cell_))));
  }
  std::size_t rowOf(double y) const {
    return std::min(rows_ - 1, static_cast<std::size_t>(std::max(0.0, std::floor((y - originY_) / cell_))));
  }
  // findOverlaps passes the lower left corner of the area two boxes share. That point lies in both
  // boxes, so its cell lists both outlines, and testing the pair only there neither misses nor
  // repeats it.
  std::size_t cellIndexOf(double x, double y) const { return rowOf(y) * columns_ + columnOf(x); }
  const std::vector<std::vector<std::size_t>>& cells() const { return cells_; }

 private:
  double originX_ = 0;
  double originY_ = 0;
  double cell_ = 1;
  std::size_t columns_ = 1;
  std::size_t rows_ = 1;
  std::vector<std::vector<std::size_t>> cells_;
};

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> findOverlaps(const std::vector<std::vector<Vec2>>& outlines) {
  std::vector<std::pair<std::size_t, std::size_t>> overlaps;
  std::vector<Box> boxes(outlines.size());
  std::vector<std::size_t> members;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    if (!outlines[i].empty()) {
      boxes[i] = boundsOf(outlines[i]);
      members.push_back(i);
    }
  }
  if (members.size() < 2) {
    return overlaps;
  }
  const BoxGrid grid(boxes, members);
  const auto& cells = grid.cells();
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    const std::vector<std::size_t>& here = cells[cell];
    for (std::size_t u = 0; u < here.size(); ++u) {
      for (std::size_t w = u + 1; w < here.size(); ++w) {
        const std::size_t i = here[u];
        const std::size_t j = here[w];
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        // A pair sharing several cells is tested in one of them only.
        if (grid.cellIndexOf(std::max(a.minX, b.minX), std::max(a.minY, b.minY)) != cell) {
          continue;
        }
        const double tolerance = kRelativeTolerance * scaleOf(a, b);
        if (boxesOverlap(a, b, tolerance) && convexOverlap(outlines[i], outlines[j], tolerance)) {
          overlaps.emplace_back(i, j);
        }
      }
    }
  }
  std::sort(overlaps.begin(), overlaps.end());
  return overlaps;
}

}  // namespace itinerix
