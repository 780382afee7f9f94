#include "ports/InPortCdrConsumer.h"

#include <utility>

#include "common/ExceptionText.h"
#include "ports/PeerGone.h"

namespace RTC {
namespace ports {
namespace {

DataPortStatus::Enum fromWire(OpenRTM::PortStatus status) {
  switch (status) {
    case OpenRTM::PORT_OK:
      return DataPortStatus::PORT_OK;
    case OpenRTM::PORT_ERROR:
      return DataPortStatus::PORT_ERROR;
    case OpenRTM::BUFFER_FULL:
      return DataPortStatus::SEND_FULL;
    case OpenRTM::BUFFER_TIMEOUT:
      return DataPortStatus::SEND_TIMEOUT;
    case OpenRTM::BUFFER_EMPTY:
    case OpenRTM::UNKNOWN_ERROR:
      break;
  }
  return DataPortStatus::UNKNOWN_ERROR;
}

}  // namespace

InPortCdrConsumer::InPortCdrConsumer(OpenRTM::InPortCdr_ptr peer, CORBA::ULong timeoutMs,
                                     const char* portName, std::string connectorId)
    : m_peer(OpenRTM::InPortCdr::_duplicate(peer)),
      rtclog(portName),
      m_connectorId(std::move(connectorId)),
      m_lostAfter(std::chrono::milliseconds(timeoutMs) * kLostAfterTimeouts) {
  omniORB::setClientCallTimeout(m_peer.in(), timeoutMs);
}

DataPortStatus::Enum InPortCdrConsumer::push(const CdrBytes& sample) {
  // Borrows the octets: no copy on the way to the ORB.
  const OpenRTM::CdrData data(static_cast<CORBA::ULong>(sample.size()),
                              static_cast<CORBA::ULong>(sample.size()),
                              const_cast<CORBA::Octet*>(sample.data()), false);
  try {
    const DataPortStatus::Enum status = fromWire(m_peer->put(data));
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_failing = false;
    }
    if (status != DataPortStatus::PORT_OK) {
      RTC_DEBUG(("connector %s: the peer answered %s", m_connectorId.c_str(),
                 DataPortStatus::toString(status)));
    }
    return status;
  } catch (const CORBA::SystemException& e) {
    return failed(e);
  }
}

DataPortStatus::Enum InPortCdrConsumer::failed(const CORBA::SystemException& e) {
  // A broken connection may be a dead process or a cut link: ask once.
  bool lost = isPeerGone(e) ||
              (CORBA::COMM_FAILURE::_downcast(&e) != nullptr && peerIsGone(m_peer.in()));
  if (!lost) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failing) {
      m_failing = true;
      m_failingSince = now;
    }
    lost = now - m_failingSince >= m_lostAfter;
  }
  if (lost) {
    RTC_WARN(("connector %s: put failed, the connection is lost: %s", m_connectorId.c_str(),
              RTC::detail::describe(e).c_str()));
    return DataPortStatus::CONNECTION_LOST;
  }
  RTC_WARN(("connector %s: put failed, keeping the connection: %s", m_connectorId.c_str(),
            RTC::detail::describe(e).c_str()));
  const bool timedOut = CORBA::TIMEOUT::_downcast(&e) != nullptr ||
                        CORBA::TRANSIENT::_downcast(&e) != nullptr;
  return timedOut ? DataPortStatus::SEND_TIMEOUT : DataPortStatus::UNKNOWN_ERROR;
}

}  // namespace ports
}  // namespace RTC
