#ifndef ITINERIX_TESTS_FAULT_FUZZ_CYCLEPARAMS_H
#define ITINERIX_TESTS_FAULT_FUZZ_CYCLEPARAMS_H

#include <cstdint>
#include <vector>

#include "ByteReader.h"
#include "ZUV.hh"
#include "geometry/Vec2.h"

namespace itinerix {
namespace fuzz {

// A point of a query, named relative to the map so that fuzzed queries land
// inside areas and on borders often enough to reach the search.
struct PointRef {
  enum Kind : std::uint8_t { VertexMean, Vertex, Raw, LinkMidpoint };
  std::uint8_t kind = VertexMean;
  std::uint16_t area = 0;  // taken modulo the area count
  std::uint16_t item = 0;  // vertex or link, modulo their count
  Vec2 raw;                // the point itself for Raw
};

struct Query {
  PointRef start;
  PointRef goal;
};

// The configuration of one cycle and the start/goal pairs planned in it.
struct CycleParams {
  double velocity = 0.5;
  double constB = 0.341;
  double safetyRadius = 1.0;
  double goalHeading = 0;
  std::vector<Query> queries;
};

constexpr std::size_t kMaxQueries = 4;

CycleParams readCycleParams(ByteReader& in);
void writeCycleParams(ByteWriter& out, const CycleParams& params);

// The point a reference names in this reply; (0, 0) when it names nothing.
Vec2 resolvePoint(const ZUV::TimedAreaInfo& reply, const PointRef& ref);

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_CYCLEPARAMS_H
