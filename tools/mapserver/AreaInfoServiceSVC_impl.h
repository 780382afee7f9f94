// The servant of ZUV::AreaInfoService: hands out copies of the map it holds.
#ifndef ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H
#define ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H

#include <memory>
#include <mutex>

// The layer's RTC.h maps RefCountServantBase to ServantBase; every unit that
// sees this class must see that mapping, or the class has other bases there.
#include <rtm/RTC.h>

#include "ZUV.hh"

namespace itinerix {

class AreaInfoServiceSVC_impl : public virtual POA_ZUV::AreaInfoService,
                                public virtual PortableServer::RefCountServantBase {
 public:
  AreaInfoServiceSVC_impl() = default;

  // Replaces the map served from the next call on; calls in progress finish
  // with the map they started with. Any thread.
  void setMap(std::shared_ptr<const ZUV::TimedAreaInfo> map);
  // The map served now; null before the first setMap.
  std::shared_ptr<const ZUV::TimedAreaInfo> map() const;

  // Called on ORB threads. A copy of the current map, owned by the caller;
  // TRANSIENT while no map has been set.
  ZUV::TimedAreaInfo* getAreaInfo() override;

 private:
  mutable std::mutex m_mutex;  // guards m_map, not the map it points to (never changed)
  std::shared_ptr<const ZUV::TimedAreaInfo> m_map;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H
