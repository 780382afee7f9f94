#ifndef ITINERIX_TESTS_REFERENCE_MAPFAMILIES_H
#define ITINERIX_TESTS_REFERENCE_MAPFAMILIES_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geometry/Vec2.h"
#include "planner/Area.h"

namespace itinerix {
namespace reference {

// One generated planning problem: a map, the planner parameters and the
// points to locate and plan between.
struct Scenario {
  std::string family;
  std::vector<Area> areas;
  double robotVelocity = 0.5;
  double constB = 0.341;
  double safetyRadius = 1.0;
  double goalHeading = 0.0;
  std::vector<Vec2> points;
};

// Families of maps: clean jittered grids, and grids damaged in the ways a
// map service may damage them (duplicate and unknown ids, unmirrored and
// repeated links, zero-length and short borders, bad outlines, overlaps,
// odd speeds), maps at scales where products overflow or underflow, areas
// with huge or non-finite corners, a hall beside many small rooms, areas
// spanning the whole map, slivers and specks; each with points on borders,
// corners and centroids as well as random ones. Deterministic for a given
// seed.
// The family is seed % kFamilyCount.
Scenario makeScenario(std::uint32_t seed);
constexpr std::uint32_t kFamilyCount = 14;

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_MAPFAMILIES_H
