// The OpenRTM::OutPortCdr object of one pull connector: hands out the
// samples written to the connector's queue, oldest first. The POA owns it.
#ifndef RTM_SRC_PORTS_OUTPORTCDRPROVIDER_H
#define RTM_SRC_PORTS_OUTPORTCDRPROVIDER_H

#include <rtm/idl/DataPortSkel.h>

#include <memory>

#include "ports/CdrCodec.h"
#include "ports/RingBuffer.h"

namespace RTC {
namespace ports {

using PullQueue = RingBuffer<CdrSample>;

class OutPortCdrProvider : public virtual POA_OpenRTM::OutPortCdr {
 public:
  explicit OutPortCdrProvider(std::shared_ptr<PullQueue> queue);
  // PORT_OK with the oldest unread sample, BUFFER_EMPTY when there is
  // none, BUFFER_TIMEOUT when a blocking read waited in vain.
  OpenRTM::PortStatus get(OpenRTM::CdrData_out data) override;

 private:
  std::shared_ptr<PullQueue> m_queue;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_OUTPORTCDRPROVIDER_H
