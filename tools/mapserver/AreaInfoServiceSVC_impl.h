// The servant of ZUV::AreaInfoService: serves the map it holds from one
// reply body encoded when the map is set, shared by all calls in progress,
// and serves at most a bounded number of calls at once.
#ifndef ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H
#define ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H

#include <memory>
#include <mutex>

// The layer's RTC.h maps RefCountServantBase to ServantBase; every unit that
// sees this class must see that mapping, or the class has other bases there.
#include <rtm/RTC.h>

#include "CallGate.h"
#include "PreparedReply.h"
#include "ZUV.hh"

namespace itinerix {

class AreaInfoServiceSVC_impl : public virtual POA_ZUV::AreaInfoService,
                                public virtual PortableServer::RefCountServantBase {
 public:
  // Calls served at once; a further caller waits this long for a turn and
  // is then refused with TRANSIENT.
  static constexpr std::size_t kCallsAtOnce = 16;
  static constexpr std::chrono::milliseconds kTurnWait{10000};

  AreaInfoServiceSVC_impl();

  // Replaces the map served from the next call on; calls in progress finish
  // with the map they started with. Any thread.
  void setMap(const ZUV::TimedAreaInfo& map);
  // The reply served now; null before the first setMap.
  std::shared_ptr<const PreparedReply> reply() const;

  // In-process callers (the ORB calls the servant directly): a copy of the
  // current map, owned by the caller. TRANSIENT while no map has been set
  // or when no turn came.
  ZUV::TimedAreaInfo* getAreaInfo() override;
  // Remote callers: the prepared reply body, sent as it is.
  CORBA::Boolean _dispatch(omniCallHandle& handle) override;

 private:
  class PreparedCall;
  // The reply for a caller that holds a turn; throws TRANSIENT.
  std::shared_ptr<const PreparedReply> replyForCall() const;

  mutable std::mutex m_mutex;  // guards m_reply, not the reply it points to (never changed)
  std::shared_ptr<const PreparedReply> m_reply;
  CallGate m_gate;
};

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_AREAINFOSERVICESVC_IMPL_H
