#ifndef ITINERIX_TESTS_FAULT_FUZZ_HOSTILEMAPS_H
#define ITINERIX_TESTS_FAULT_FUZZ_HOSTILEMAPS_H

#include <string>
#include <vector>

#include "CycleParams.h"
#include "ZUV.hh"
#include "path/PlanResult.h"

namespace itinerix {
namespace fuzz {

// A hand-made hostile reply with the queries planned over it and the outcome
// each query must have.
struct HostileMap {
  std::string name;
  ZUV::TimedAreaInfo reply;
  CycleParams params;
  std::vector<PlanStatus> expected;
};

// One area of 100,000 corners (convex, and a non-convex star), NaN and
// infinite corners, self-links and links to unknown ids, extreme, negative
// and duplicate ids (including -1, which location cannot tell from "no
// area"), empty replies and areas, 100,000 links to one neighbour, and a
// 10,000-area generated grid crossed corner to corner.
std::vector<HostileMap> hostileMaps();

// Bodies that are not a TimedAreaInfo: the reply of a sound 3-area map cut
// short, the same read in the other byte order, and sequence lengths that
// claim billions of areas or corners.
struct GarbageBody {
  std::string name;
  std::vector<std::uint8_t> body;  // little-endian unless bigEndian
  bool bigEndian;
};
std::vector<GarbageBody> garbageBodies();

// Three 10x10 cells in a row, ids 1..3, each linked to its neighbours.
ZUV::TimedAreaInfo threeCellRow();

// A query between two raw points.
Query rawQuery(double sx, double sy, double gx, double gy);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_HOSTILEMAPS_H
