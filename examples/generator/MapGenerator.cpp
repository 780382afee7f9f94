/*
 * Builds a map of quadrilateral grid cells, with populations and links between neighbours, from a
 * set of options. generateGridMap checks the options, then a GridBuilder places the lattice
 * corners and fills the cells in id order from them. One random stream feeds both stages, corner
 * offsets first and populations after, so the order of draws is part of the result: changing it
 * changes the map a seed gives.
 */
#include "MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace itinerix {
namespace {

// [0, 1) from one 32-bit word, exact in a double.
double unitInterval(std::mt19937& rng) {
  return static_cast<double>(rng()) * (1.0 / 4294967296.0);
}

void require(bool condition, const char* what) {
  if (!condition) {
    throw std::invalid_argument(std::string("generateGridMap: ") + what);
  }
}

// Each range is stated as what must hold, so a NaN, which fails every comparison, is rejected too.
void validate(const GridMapOptions& o) {
  require(o.areaCount >= 0, "areaCount must not be negative");
  require(o.columns >= 0 && o.columns <= std::max(o.areaCount, 1), "columns must lie in [0, max(areaCount, 1)]");
  require(o.cellSize > 0.0 && o.cellSize <= kMaxCellSize, "cellSize must lie in (0, 10000]");
  require(o.jitter >= 0.0 && o.jitter <= kMaxJitter, "jitter must lie in [0, 0.2]");
  require(o.maxDensity >= 0.0 && o.maxDensity <= kMaxOrdinaryDensity, "maxDensity must lie in [0, 1.4]");
  require(o.crowdedShare >= 0.0 && o.crowdedShare <= 1.0, "crowdedShare must lie in [0, 1]");
}

// Starts from the truncated root and steps up: 10 areas give 3, then 4 since 9 < 10. Zero areas
// give 0 columns. The product is formed in long long because 46341 squared exceeds a 32-bit int.
int defaultColumns(int areaCount) {
  int columns = static_cast<int>(std::sqrt(static_cast<double>(areaCount)));
  while (static_cast<long long>(columns) * columns < areaCount) {
    ++columns;
  }
  return columns;
}

RTC::Point2D point(double x, double y) {
  RTC::Point2D p;
  p.x = x;
  p.y = y;
  return p;
}

double shoelace(const RTC::Point2D (&q)[4]) {
  double twice = 0.0;
  for (int i = 0; i < 4; ++i) {
    const RTC::Point2D& a = q[i];
    const RTC::Point2D& b = q[(i + 1) % 4];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2.0;
}

class GridBuilder {
 public:
  // The row count rounds up: 10 areas in 4 columns give (10 + 3) / 4 = 3 rows, the last holding 2
  // cells. Zero columns occur only with zero areas, and the test keeps that case from dividing by
  // zero.
  explicit GridBuilder(const GridMapOptions& options)
      : o_(options),
        columns_(options.columns > 0 ? options.columns : defaultColumns(options.areaCount)),
        rows_(columns_ == 0 ? 0 : (options.areaCount + columns_ - 1) / columns_),
        rng_(options.seed) {}

  ZUV::TimedAreaInfo build() {
    // Must precede fillCell, which reads the corners and continues the random stream where this
    // leaves it.
    placeCorners();
    ZUV::TimedAreaInfo map;
    map.tm.sec = 0;
    map.tm.nsec = 0;
    map.data.length(static_cast<CORBA::ULong>(o_.areaCount));
    for (int k = 0; k < o_.areaCount; ++k) {
      fillCell(k, map.data[static_cast<CORBA::ULong>(k)]);
    }
    return map;
  }

 private:
  // Corner (c, r) of the (columns + 1) x (rows + 1) lattice, jittered once so
  // that all cells meeting there share it bit for bit.
  void placeCorners() {
    const int cornerColumns = columns_ + 1;
    corners_.resize(static_cast<std::size_t>(cornerColumns) * static_cast<std::size_t>(rows_ + 1));
    const double reach = o_.jitter * o_.cellSize;
    for (int r = 0; r <= rows_; ++r) {
      for (int c = 0; c < cornerColumns; ++c) {
        double x = c * o_.cellSize;
        double y = r * o_.cellSize;
        // Maps a draw from [0, 1) to [-reach, reach). Both draws are made even when reach is 0, so
        // turning jitter on or off does not shift the words later used for populations. Separate
        // statements fix the order, x before y.
        const double dx = (2.0 * unitInterval(rng_) - 1.0) * reach;
        const double dy = (2.0 * unitInterval(rng_) - 1.0) * reach;
        if (reach > 0.0) {
          x += dx;
          y += dy;
        }
        corners_[static_cast<std::size_t>(r) * cornerColumns + c] = point(x, y);
      }
    }
  }

  const RTC::Point2D& corner(int c, int r) const {
    return corners_[static_cast<std::size_t>(r) * (columns_ + 1) + c];
  }

  bool exists(int c, int r) const {
    // The last test covers a partly filled final row: with 10 cells in 4 columns, column 2 of row
    // 2 would be index 10 and does not exist.
    return c >= 0 && c < columns_ && r >= 0 && r < rows_ && r * columns_ + c < o_.areaCount;
  }

  int population(double surface) {
    // Both numbers are drawn before the branch, so each cell uses two words either way, and
    // changing crowdedShare leaves the cells that keep their kind unaltered.
    const double populationDraw = unitInterval(rng_);
    const double crowdDraw = unitInterval(rng_);
    if (crowdDraw < o_.crowdedShare) {
      // With surface 100 and a draw of 0.25 this gives 2.5 * 100 = 250 persons. Rounding up keeps
      // the density from falling below 2; the ordinary case rounds down to stay within its limit.
      return static_cast<int>(std::ceil((2.0 + 2.0 * populationDraw) * surface));
    }
    return static_cast<int>(std::floor(populationDraw * o_.maxDensity * surface));
  }

  void fillCell(int k, ZUV::AreaInfo& area) {
    const int c = k % columns_;
    const int r = k / columns_;
    const RTC::Point2D q[4] = {corner(c, r), corner(c + 1, r), corner(c + 1, r + 1), corner(c, r + 1)};
    area.id = k + 1;
    area.population = population(shoelace(q));
    area.vertexes.length(4);
    for (CORBA::ULong i = 0; i < 4; ++i) {
      area.vertexes[i] = q[i];
    }
    // Edge i runs from q[i] to q[i + 1]; its neighbour lies south, east, north, west.
    const int neighbourColumn[4] = {c, c + 1, c, c - 1};
    const int neighbourRow[4] = {r - 1, r, r + 1, r};
    CORBA::ULong count = 0;
    // Sized for the maximum first, since elements must exist before they are assigned, then cut to
    // the links found.
    area.links.length(4);
    for (int i = 0; i < 4; ++i) {
      if (!exists(neighbourColumn[i], neighbourRow[i])) {
        continue;
      }
      ZUV::AreaLink& link = area.links[count++];
      // In a grid of 4 columns and 10 cells, cell 6 (column 1, row 1) gets links 2, 7, 10 and 5.
      link.id = neighbourRow[i] * columns_ + neighbourColumn[i] + 1;
      link.boder.p1 = q[i];
      link.boder.p2 = q[(i + 1) % 4];
    }
    area.links.length(count);
  }

  const GridMapOptions o_;
  // Members initialise in declaration order and rows_ is computed from columns_, so columns_ has
  // to stay ahead of it.
  const int columns_;
  const int rows_;
  std::mt19937 rng_;
  std::vector<RTC::Point2D> corners_;
};

}  // namespace

ZUV::TimedAreaInfo generateGridMap(const GridMapOptions& options) {
  validate(options);
  return GridBuilder(options).build();
}

}  // namespace itinerix
