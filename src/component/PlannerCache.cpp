/*
 * Holds at most one planner, which carries the areas it was built over. Both replace and release
 * destroy it, so references handed out earlier by areas, keptFor or replace must not be used after
 * either call.
 */
#include "component/PlannerCache.h"

#include <cstring>
#include <memory>
#include <utility>

namespace itinerix {

const std::vector<Area>& PlannerCache::areas() const {
  static const std::vector<Area> none;
  return m_planner ? m_planner->areas() : none;
}

const RoutePlanner& PlannerCache::keptFor(double robotVelocity, double constB) {
  if (m_planner) {
    // Bit for bit, as the areas: a parameter set to -0 or NaN again fits too.
    const double wanted[] = {robotVelocity, constB};
    const double built[] = {m_planner->robotVelocity(), m_planner->constB()};
    if (std::memcmp(wanted, built, sizeof wanted) == 0) return *m_planner;
  }
  // The parameter of replace is a value, so the areas are copied before the planner they belong to
  // is destroyed.
  return replace(areas(), robotVelocity, constB);
}

// A planner must be kept when this is called, as the pointer is not tested.
void PlannerCache::setPopulation(std::size_t index, int population) {
  m_planner->setPopulation(index, population);
}

std::vector<Area> PlannerCache::release() {
  if (!m_planner) return {};
  std::vector<Area> areas = std::move(*m_planner).releaseAreas();
  m_planner.reset();
  return areas;
}

const RoutePlanner& PlannerCache::replace(std::vector<Area> areas, double robotVelocity,
                                          double constB) {
  m_planner.reset();
  m_planner = std::make_unique<RoutePlanner>(std::move(areas), robotVelocity, constB);
  return *m_planner;
}

}  // namespace itinerix
