/*
 * Changes a floor plan in place so that nearly touching corners and edges meet exactly. Corners of
 * the rings, and of the door lines if wanted, are first replaced by shared representatives. Ring
 * edges are then split wherever a representative lies on them, which needs the list of
 * representatives to be complete. Door lines are merged but not split. A work budget shared by all
 * edges ends the second step with a FloorPlanError if it runs out.
 */
#include "Snapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PointGrid.h"

namespace itinerix {
namespace {

bool samePoint(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

double squaredDistance(Vec2 a, Vec2 b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return dx * dx + dy * dy;
}

class Snapper {
 public:
  // Keeps pointers into the plan and a reference to sourceName, so both must outlive this object
  // and the plan's region, polygon, hole and door vectors must not be resized meanwhile.
  Snapper(FloorPlan& plan, double tolerance, bool withDoors, const std::string& sourceName)
      : tolerance_(tolerance), sourceName_(sourceName), corners_(tolerance) {
    for (Region& region : plan.regions) {
      for (FloorPolygon& polygon : region.polygons) {
        rings_.push_back(&polygon.outline);
        for (Ring& hole : polygon.holes) {
          rings_.push_back(&hole);
        }
      }
    }
    if (withDoors) {
      for (Door& door : plan.doors) {
        lines_.push_back(&door.line);
      }
    }
  }

  void run() {
    // Rings go first so that a door point near a ring corner takes that corner's position, and not
    // the other way round.
    for (Ring* ring : rings_) {
      mergeCorners(*ring, true);
    }
    for (std::vector<Vec2>* line : lines_) {
      mergeCorners(*line, false);
    }
    insertTJunctions();
  }

 private:
  // The representative within tolerance of p, or p as a new one.
  Vec2 representativeOf(Vec2 p) {
    // Cells are one tolerance wide, so a point within tolerance of p lies in p's cell or one of
    // its eight neighbours.
    const std::int64_t cx = corners_.cellOf(p.x);
    const std::int64_t cy = corners_.cellOf(p.y);
    const double limit = tolerance_ * tolerance_;
    // One past the last index means "none found", and is also the index a new representative gets.
    std::size_t best = representatives_.size();
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
      for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
        if (const auto* cell = corners_.at(x, y)) {
          for (std::size_t r : *cell) {
            // The lowest index wins rather than the nearest point. Representatives do not move, so
            // chains do not drift: with tolerance 0.001, x = 0, 0.0008, 0.0016 on one line become
            // 0, 0, 0.0016.
            if (r < best && squaredDistance(representatives_[r], p) <= limit) {
              best = r;
            }
          }
        }
      }
    }
    if (best == representatives_.size()) {
      corners_.add(p, best);
      representatives_.push_back(p);
    }
    return representatives_[best];
  }

  void mergeCorners(std::vector<Vec2>& points, bool closed) {
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    for (const Vec2& p : points) {
      const Vec2 r = representativeOf(p);
      if (kept.empty() || !samePoint(kept.back(), r)) {
        kept.push_back(r);
      }
    }
    // A closed ring holds its first corner once, as its edges wrap around by index. A line may end
    // where it began, so it keeps both ends.
    while (closed && kept.size() > 1 && samePoint(kept.front(), kept.back())) {
      kept.pop_back();
    }
    points = std::move(kept);
  }

  void spend(std::size_t work) {
    // Clamped at zero because the unsigned subtraction would wrap to a huge budget.
    budget_ = work > budget_ ? 0 : budget_ - work;
    if (budget_ == 0) {
      throw FloorPlanError(sourceName_ +
                           ": a few edges are far longer than the rest of the plan; "
                           "split them so that corners can be matched in bounded time");
    }
  }

  void insertTJunctions() {
    std::size_t edges = 0;
    double lengthSum = 0;
    for (const Ring* ring : rings_) {
      for (std::size_t i = 0; i < ring->size(); ++i) {
        lengthSum += std::sqrt(squaredDistance((*ring)[i], (*ring)[(i + 1) % ring->size()]));
        ++edges;
      }
    }
    if (edges == 0) {
      return;
    }
    // Cells about as long as the average edge let a typical edge cross few of them.
    const PointGrid grid(std::max(2 * tolerance_, lengthSum / static_cast<double>(edges)));
    PointGrid filled = grid;
    for (std::size_t r = 0; r < representatives_.size(); ++r) {
      filled.add(representatives_[r], r);
    }
    // Grows linearly with the plan: 100 edges and 100 representatives allow 64 * 200 + 1000000 =
    // 1012800 units.
    budget_ = 64 * (edges + representatives_.size()) + 1000000;
    for (Ring* ring : rings_) {
      Ring split;
      split.reserve(ring->size());
      for (std::size_t i = 0; i < ring->size(); ++i) {
        const Vec2 a = (*ring)[i];
        const Vec2 b = (*ring)[(i + 1) % ring->size()];
        split.push_back(a);
        for (const Vec2& p : cornersOnEdge(filled, a, b)) {
          split.push_back(p);
        }
      }
      *ring = std::move(split);
    }
  }

  // Corners within tolerance of the inside of edge a-b, from a to b.
  std::vector<Vec2> cornersOnEdge(const PointGrid& grid, Vec2 a, Vec2 b) {
    std::vector<std::pair<double, std::size_t>> found;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double minX = std::min(a.x, b.x);
    const double maxX = std::max(a.x, b.x);
    const double h = grid.cell();
    for (std::int64_t column = grid.cellOf(minX - tolerance_);
         column <= grid.cellOf(maxX + tolerance_); ++column) {
      // The edge's points whose x lies within tolerance of this column.
      const double fromX = std::max(minX, static_cast<double>(column) * h - tolerance_);
      const double toX = std::min(maxX, static_cast<double>(column + 1) * h + tolerance_);
      double lowY = std::min(a.y, b.y);
      double highY = std::max(a.y, b.y);
      // A vertical edge keeps its full y range. Otherwise rows are limited to the edge's height
      // within the column: for (0,0) to (10,10), cell 1 and tolerance 0.001, column 3 needs just
      // rows 2 to 4.
      if (dx != 0) {
        const double y1 = a.y + (fromX - a.x) / dx * dy;
        const double y2 = a.y + (toX - a.x) / dx * dy;
        lowY = std::max(lowY, std::min(y1, y2));
        highY = std::min(highY, std::max(y1, y2));
      }
      const std::int64_t firstRow = grid.cellOf(lowY - tolerance_);
      const std::int64_t lastRow = grid.cellOf(highY + tolerance_);
      spend(static_cast<std::size_t>(std::max<std::int64_t>(1, lastRow - firstRow + 1)));
      for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const auto* cell = grid.at(column, row);
        if (cell == nullptr) {
          continue;
        }
        spend(cell->size());
        for (std::size_t r : *cell) {
          const Vec2 p = representatives_[r];
          // Exact comparison is enough, since merged ring corners are copies of representatives.
          if (samePoint(p, a) || samePoint(p, b)) {
            continue;
          }
          const double px = p.x - a.x;
          const double py = p.y - a.y;
          const double t = (px * dx + py * dy) / lengthSquared;
          const double cross = dx * py - dy * px;
          // t is the position along the edge and cross over the length is the distance from it,
          // compared squared to avoid a root. For (0,0) to (10,0), p = (4, 0.0005) and tolerance
          // 0.001, t is 0.4 and 0.000025 <= 0.0001 holds. A ring reduced to one corner makes t
          // NaN, which fails the test.
          if (t > 0 && t < 1 && cross * cross <= tolerance_ * tolerance_ * lengthSquared) {
            found.emplace_back(t, r);
          }
        }
      }
    }
    // Sorting by t puts the corners in order from a to b; equal positions fall back to the index,
    // which keeps the result repeatable.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Vec2> corners;
    for (const auto& entry : found) {
      corners.push_back(representatives_[entry.second]);
    }
    return corners;
  }

  double tolerance_;
  const std::string& sourceName_;
  PointGrid corners_;
  // Both grids store indices into this list, so entries are appended but not moved or removed.
  std::vector<Vec2> representatives_;
  std::vector<Ring*> rings_;
  std::vector<std::vector<Vec2>*> lines_;
  std::size_t budget_ = 0;
};

}  // namespace

void snapFloorPlan(FloorPlan& plan, double tolerance, bool withDoors,
                   const std::string& sourceName) {
  Snapper(plan, tolerance, withDoors, sourceName).run();
}

}  // namespace itinerix
