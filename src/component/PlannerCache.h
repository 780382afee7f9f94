#ifndef ITINERIX_COMPONENT_PLANNERCACHE_H
#define ITINERIX_COMPONENT_PLANNERCACHE_H

#include <memory>

#include "ZUV.hh"
#include "planner/RoutePlanner.h"

namespace itinerix {

// The planner of the last cycle, kept with its areas and index: a reply that
// converts to exactly the same areas (bit for bit) under the same parameters
// reuses it instead of converting and indexing the map again, which costs
// far more than the comparison. Whatever differs builds a new planner, with
// the old one released first.
class PlannerCache {
 public:
  const RoutePlanner& plannerFor(const ZUV::TimedAreaInfo& reply, double robotVelocity,
                                 double constB);

 private:
  bool fits(const ZUV::TimedAreaInfo& reply, double robotVelocity, double constB) const;

  std::unique_ptr<RoutePlanner> m_planner;
};

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_PLANNERCACHE_H
