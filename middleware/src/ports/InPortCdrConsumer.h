// The OutPort's side of one connector: puts samples into the peer's
// InPortCdr object, every call bounded by the connector's put timeout.
#ifndef RTM_SRC_PORTS_INPORTCDRCONSUMER_H
#define RTM_SRC_PORTS_INPORTCDRCONSUMER_H

#include <rtm/SystemLogger.h>
#include <rtm/idl/DataPortSkel.h>

#include <string>

#include "ports/PeerGone.h"
#include "ports/Publisher.h"

namespace RTC {
namespace ports {

class InPortCdrConsumer : public PushTarget {
 public:
  InPortCdrConsumer(OpenRTM::InPortCdr_ptr peer, CORBA::ULong timeoutMs, const char* portName,
                    std::string connectorId);
  // A failed put is logged. It gives CONNECTION_LOST when ConnectionLoss
  // says so; otherwise SEND_TIMEOUT (or UNKNOWN_ERROR), and the connector
  // stays: a peer that is slow or briefly cut off gets the next samples
  // again.
  DataPortStatus::Enum push(const CdrBytes& sample) override;

 private:
  OpenRTM::InPortCdr_var m_peer;
  Logger rtclog;
  const std::string m_connectorId;
  ConnectionLoss m_loss;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTCDRCONSUMER_H
