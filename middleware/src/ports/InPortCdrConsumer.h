// The OutPort's side of one connector: puts samples into the peer's
// InPortCdr object, every call bounded by the connector's put timeout.
#ifndef RTM_SRC_PORTS_INPORTCDRCONSUMER_H
#define RTM_SRC_PORTS_INPORTCDRCONSUMER_H

#include <rtm/SystemLogger.h>
#include <rtm/idl/DataPortSkel.h>

#include <chrono>
#include <mutex>
#include <string>

#include "ports/Publisher.h"

namespace RTC {
namespace ports {

class InPortCdrConsumer : public PushTarget {
 public:
  InPortCdrConsumer(OpenRTM::InPortCdr_ptr peer, CORBA::ULong timeoutMs, const char* portName,
                    std::string connectorId);
  // A failed put is logged. It gives CONNECTION_LOST when the peer is known
  // gone (no such object, its process refuses connections), or when puts
  // have failed for kLostAfterTimeouts put timeouts in a row; otherwise
  // SEND_TIMEOUT (or UNKNOWN_ERROR), and the connector stays: a peer that is
  // slow or briefly cut off gets the next samples again.
  DataPortStatus::Enum push(const CdrBytes& sample) override;

  static constexpr int kLostAfterTimeouts = 3;

 private:
  DataPortStatus::Enum failed(const CORBA::SystemException& e);

  OpenRTM::InPortCdr_var m_peer;
  Logger rtclog;
  const std::string m_connectorId;
  const std::chrono::milliseconds m_lostAfter;
  std::mutex m_mutex;  // guards m_failing and m_failingSince
  bool m_failing = false;
  std::chrono::steady_clock::time_point m_failingSince;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTCDRCONSUMER_H
