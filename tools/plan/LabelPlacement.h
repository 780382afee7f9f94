// Where a label goes in the picture: clear of the lines it would cover.
#ifndef ITINERIX_TOOLS_PLAN_LABELPLACEMENT_H
#define ITINERIX_TOOLS_PLAN_LABELPLACEMENT_H

#include <cstddef>
#include <vector>

namespace itinerix {

// In picture pixels.
struct PixelSegment {
  double ax, ay, bx, by;
};
struct LabelBox {
  double cx, cy;  // centre
  double halfWidth, halfHeight;
};

// Shortest distance between the box and any of the segments (0 when one
// crosses it; infinity when there are none).
double clearance(const LabelBox& box, const std::vector<PixelSegment>& segments);

// The index of the first candidate that keeps at least wanted pixels from
// every segment, else of the one with the most room. candidates must not be
// empty.
std::size_t pickLabelBox(const std::vector<LabelBox>& candidates,
                         const std::vector<PixelSegment>& segments, double wanted);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_PLAN_LABELPLACEMENT_H
