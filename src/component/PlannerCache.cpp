#include "component/PlannerCache.h"

#include <cstring>
#include <memory>

#include "component/AreasFromReply.h"

namespace itinerix {

const RoutePlanner& PlannerCache::plannerFor(const ZUV::TimedAreaInfo& reply,
                                             double robotVelocity, double constB) {
  if (!fits(reply, robotVelocity, constB)) {
    m_planner.reset();
    m_planner = std::make_unique<RoutePlanner>(areasFromReply(reply), robotVelocity, constB);
  }
  return *m_planner;
}

bool PlannerCache::fits(const ZUV::TimedAreaInfo& reply, double robotVelocity,
                        double constB) const {
  if (!m_planner) return false;
  // Bit for bit, as the areas: a parameter set to -0 or NaN again fits too.
  const double wanted[] = {robotVelocity, constB};
  const double built[] = {m_planner->robotVelocity(), m_planner->constB()};
  return std::memcmp(wanted, built, sizeof wanted) == 0 && convertsTo(reply, m_planner->areas());
}

}  // namespace itinerix
