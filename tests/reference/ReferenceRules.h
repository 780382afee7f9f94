#ifndef ITINERIX_TESTS_REFERENCE_REFERENCERULES_H
#define ITINERIX_TESTS_REFERENCE_REFERENCERULES_H

namespace itinerix {
namespace reference {

// What the reference planner reproduces. Literal: the algorithm exactly as
// first written. Mended: the same with the faults the product mends, which
// the differential test holds the product to:
// - a point with a non-finite coordinate lies in no area (literally every
//   edge parameter is NaN, so the first convex area accepts it);
// - an outline of zero surface contains no point (literally its corners lie
//   on one line through its centroid, no edge separates anything from it,
//   and it accepts every point);
// - a route border recorded only by the entered area is taken from that area
//   (literally the all-zero line, whose midpoint is the map origin).
enum class Rules { Literal, Mended };

}  // namespace reference
}  // namespace itinerix

#endif  // ITINERIX_TESTS_REFERENCE_REFERENCERULES_H
