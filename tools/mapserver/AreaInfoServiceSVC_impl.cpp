#include "AreaInfoServiceSVC_impl.h"

#include <utility>

namespace itinerix {

void AreaInfoServiceSVC_impl::setMap(std::shared_ptr<const ZUV::TimedAreaInfo> map) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_map = std::move(map);
}

std::shared_ptr<const ZUV::TimedAreaInfo> AreaInfoServiceSVC_impl::map() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_map;
}

ZUV::TimedAreaInfo* AreaInfoServiceSVC_impl::getAreaInfo() {
  // The copy is made outside the lock: a reload never waits for a large reply.
  const std::shared_ptr<const ZUV::TimedAreaInfo> current = map();
  if (!current) throw CORBA::TRANSIENT(0, CORBA::COMPLETED_NO);
  return new ZUV::TimedAreaInfo(*current);
}

}  // namespace itinerix
