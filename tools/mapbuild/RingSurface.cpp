/*
 * Adds the cross products of neighbouring corners, wrapping from last to first, and halves the
 * sum; an empty ring gives 0.
 */
#include "RingSurface.h"

namespace itinerix {

double signedSurfaceOf(const Ring& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2& a = ring[i];
    const Vec2& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

}  // namespace itinerix
