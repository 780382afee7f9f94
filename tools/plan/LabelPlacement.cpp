/*
 * Chooses among possible label boxes by measuring how far each one stays from a set of line
 * segments. pickLabelBox asks clearance for the room round each candidate in turn; clearance tests
 * for overlap first, then takes the smallest distance between ends and corners. Nothing is kept
 * between calls.
 */
#include "LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace itinerix {
namespace {

double pointToSegment(double px, double py, const PixelSegment& s) {
  const double dx = s.bx - s.ax;
  const double dy = s.by - s.ay;
  const double length2 = dx * dx + dy * dy;
  // Parameter of the nearest point, clamped to 0..1 so that it stays between the ends; a
  // zero-length segment takes its start, which avoids 0 / 0.
  const double t =
      length2 > 0 ? std::min(1.0, std::max(0.0, ((px - s.ax) * dx + (py - s.ay) * dy) / length2))
                  : 0;
  return std::hypot(px - (s.ax + t * dx), py - (s.ay + t * dy));
}

double pointToBox(double px, double py, const LabelBox& b) {
  const double dx = std::max(0.0, std::fabs(px - b.cx) - b.halfWidth);
  const double dy = std::max(0.0, std::fabs(py - b.cy) - b.halfHeight);
  return std::hypot(dx, dy);
}

// Whether the segment passes through the box (Liang-Barsky clipping).
bool crosses(const LabelBox& b, const PixelSegment& s) {
  double t0 = 0;
  double t1 = 1;
  const double d[2] = {s.bx - s.ax, s.by - s.ay};
  const double start[2] = {s.ax - b.cx, s.ay - b.cy};
  const double half[2] = {b.halfWidth, b.halfHeight};
  for (int axis = 0; axis < 2; ++axis) {
    for (double sign : {-1.0, 1.0}) {
      const double p = sign * d[axis];
      // Being inside this side means t * p <= q: a negative p bounds t from below, a positive one
      // from above, and with p 0 only q decides.
      const double q = half[axis] - sign * start[axis];
      if (p == 0) {
        if (q < 0) return false;
      } else if (p < 0) {
        t0 = std::max(t0, q / p);
      } else {
        t1 = std::min(t1, q / p);
      }
    }
  }
  return t0 <= t1;
}

}  // namespace

double clearance(const LabelBox& box, const std::vector<PixelSegment>& segments) {
  double room = std::numeric_limits<double>::infinity();
  for (const PixelSegment& s : segments) {
    if (crosses(box, s)) return 0;
    // With overlap ruled out, two convex shapes are nearest at a segment end or a box corner, so
    // these six distances are enough.
    room = std::min({room, pointToBox(s.ax, s.ay, box), pointToBox(s.bx, s.by, box)});
    for (double sx : {-1.0, 1.0}) {
      for (double sy : {-1.0, 1.0}) {
        room = std::min(
            room, pointToSegment(box.cx + sx * box.halfWidth, box.cy + sy * box.halfHeight, s));
      }
    }
  }
  return room;
}

std::size_t pickLabelBox(const std::vector<LabelBox>& candidates,
                         const std::vector<PixelSegment>& segments, double wanted) {
  std::size_t best = 0;
  // Below any clearance, so the first candidate is taken even with room 0; ties keep the earlier
  // one.
  double bestRoom = -1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double room = clearance(candidates[i], segments);
    if (room >= wanted) return i;
    if (room > bestRoom) {
      best = i;
      bestRoom = room;
    }
  }
  return best;
}

}  // namespace itinerix
