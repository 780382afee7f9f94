#ifndef ITINERIX_COMPONENT_PLANNERCACHE_H
#define ITINERIX_COMPONENT_PLANNERCACHE_H

#include <cstddef>
#include <memory>
#include <vector>

#include "planner/Area.h"
#include "planner/RoutePlanner.h"

namespace itinerix {

// The planner of the last cycle, kept with its areas and index, so that a
// map served again unchanged under the same parameters (bit for bit) is
// neither converted nor indexed again.
class PlannerCache {
 public:
  // The kept planner's areas; none before the first planner.
  const std::vector<Area>& areas() const;
  // The kept planner when it was built with these parameters, else a new
  // one over its areas (the first one over none).
  const RoutePlanner& keptFor(double robotVelocity, double constB);
  // A new person count for the kept planner's area at this position.
  void setPopulation(std::size_t index, int population);
  // The kept planner's areas, the planner itself released (none kept after).
  std::vector<Area> release();
  // A new planner over these areas, the kept one released first.
  const RoutePlanner& replace(std::vector<Area> areas, double robotVelocity, double constB);

 private:
  std::unique_ptr<RoutePlanner> m_planner;
};

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_PLANNERCACHE_H
