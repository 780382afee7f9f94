// The InPort's side of one pull connector: gets samples from the peer's
// OutPortCdr object when the component reads, every call bounded by the
// connector's get timeout.
#ifndef RTM_SRC_PORTS_OUTPORTCDRCONSUMER_H
#define RTM_SRC_PORTS_OUTPORTCDRCONSUMER_H

#include <rtm/SystemLogger.h>
#include <rtm/idl/DataPortSkel.h>

#include <string>

#include "ports/InPortReceiver.h"
#include "ports/PeerGone.h"

namespace RTC {
namespace ports {

class OutPortCdrConsumer {
 public:
  OutPortCdrConsumer(OpenRTM::OutPortCdr_ptr peer, CORBA::ULong timeoutMs, const char* portName,
                     std::string connectorId);
  // One get into receiver: PORT_OK (a sample arrived and was stored),
  // BUFFER_EMPTY (the peer had none), another receiver or peer status. A
  // failed get is logged: CONNECTION_LOST when ConnectionLoss says so, else
  // RECV_TIMEOUT (or UNKNOWN_ERROR) and the connector stays, as on the push
  // side.
  DataPortStatus::Enum fetchInto(InPortReceiver& receiver);

 private:
  OpenRTM::OutPortCdr_var m_peer;
  Logger rtclog;
  const std::string m_connectorId;
  ConnectionLoss m_loss;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_OUTPORTCDRCONSUMER_H
