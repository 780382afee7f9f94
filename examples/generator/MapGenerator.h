#ifndef ITINERIX_EXAMPLES_GENERATOR_MAPGENERATOR_H
#define ITINERIX_EXAMPLES_GENERATOR_MAPGENERATOR_H

#include <cstdint>

#include "ZUV.hh"

namespace itinerix {

// A rectangular grid of cells laid out row by row from the origin, cell k at
// column k % columns and row k / columns, with id k + 1 (ids differ from list
// positions on purpose). Every cell is a convex quadrilateral listed
// counter-clockwise from its lower-left corner; neighbouring cells share their
// corner points exactly. Links are listed south, east, north, west, each
// border running along the cell's own boundary order, so the neighbour lists
// the same segment with its ends swapped.
struct GridMapOptions {
  int areaCount = 0;
  std::uint32_t seed = 0;
  int columns = 0;             // 0: the smallest count with columns * columns >= areaCount
  double cellSize = 10.0;      // side of an undisturbed cell, in (0, 10000]
  double jitter = 0.0;         // corner displacement per axis as a share of cellSize, in [0, 0.2]
  double maxDensity = 1.0;     // ordinary cells: population drawn in [0, maxDensity * surface), maxDensity in [0, 1.4]
  double crowdedShare = 0.0;   // share of cells, in [0, 1], made crowded: density in [2, 4)
};

// The densest ordinary cell stays below 0.5 / 0.341, the density at which the
// planner's speed under its default parameters stops being positive; crowded
// cells lie above it.
constexpr double kMaxOrdinaryDensity = 1.4;
// Upper bounds of cellSize and jitter.
constexpr double kMaxCellSize = 10000.0;
constexpr double kMaxJitter = 0.2;

// Deterministic for given options on every platform: std::mt19937 words are
// mapped to doubles by hand. Throws std::invalid_argument for options outside
// the documented ranges.
ZUV::TimedAreaInfo generateGridMap(const GridMapOptions& options);

}  // namespace itinerix

#endif  // ITINERIX_EXAMPLES_GENERATOR_MAPGENERATOR_H
