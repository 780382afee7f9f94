#ifndef ITINERIX_TESTS_FAULT_FUZZ_STRUCTURALMAP_H
#define ITINERIX_TESTS_FAULT_FUZZ_STRUCTURALMAP_H

#include <cstddef>

#include "ByteReader.h"
#include "ZUV.hh"

namespace itinerix {
namespace fuzz {

// Builds a reply from a few octets per area, so that a fuzzer reaches deep
// planner states that random CDR rarely decodes to: grid cells that share
// borders with linked neighbours (routes of several areas), polygons of up to
// kHugeCorners corners, explicit outlines, NaN/infinite corners, duplicate,
// extreme and negative ids, self-links, links to unknown ids and zero-length
// borders. Layout of the octets: see StructuralMap.cpp.
ZUV::TimedAreaInfo readStructuralMap(ByteReader& in);

constexpr std::size_t kMaxStructuralAreas = 32;
// Small enough for thousands of inputs a second and for the comparison with
// the reference planner on every input; maps of 100,000 corners are the
// hand-made hostile maps' job.
constexpr CORBA::ULong kHugeCorners = 4096;
// Corners of all areas together; polygons past the budget are cut short.
constexpr CORBA::ULong kCornerBudget = 8192;

// Shape selectors of an area, read modulo kShapeCount.
enum class Shape : std::uint8_t { Cell, ReversedCell, Regular, Huge, Explicit, Empty };
constexpr std::uint8_t kShapeCount = 6;

// Grid geometry shared with the hand-made inputs: area i is the cell at
// column i % kGridColumns, row i / kGridColumns, side kCellSize.
constexpr int kGridColumns = 6;
constexpr double kCellSize = 10.0;

}  // namespace fuzz
}  // namespace itinerix

#endif  // ITINERIX_TESTS_FAULT_FUZZ_STRUCTURALMAP_H
