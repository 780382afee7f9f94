/*
 * Sends encoded samples to a peer's InPortCdr object and turns its answer, or the failure of the
 * call, into a local status. m_loss follows both outcomes and decides when a failing peer counts
 * as lost.
 */
#include "ports/InPortCdrConsumer.h"

#include <utility>

namespace RTC {
namespace ports {
namespace {

DataPortStatus::Enum fromWire(OpenRTM::PortStatus status) {
  switch (status) {
    case OpenRTM::PORT_OK:
      return DataPortStatus::PORT_OK;
    case OpenRTM::PORT_ERROR:
      return DataPortStatus::PORT_ERROR;
    // The full buffer is the peer's, not one on this side, so BUFFER_FULL becomes SEND_FULL, and a
    // timeout there likewise SEND_TIMEOUT.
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

// _duplicate gives m_peer a reference of its own, since the _var releases what it holds and the
// caller keeps its own reference.
InPortCdrConsumer::InPortCdrConsumer(OpenRTM::InPortCdr_ptr peer, CORBA::ULong timeoutMs,
                                     const char* portName, std::string connectorId)
    : m_peer(OpenRTM::InPortCdr::_duplicate(peer)),
      rtclog(portName),
      m_connectorId(std::move(connectorId)),
      m_loss(timeoutMs) {
  omniORB::setClientCallTimeout(m_peer.in(), timeoutMs);
}

DataPortStatus::Enum InPortCdrConsumer::push(const CdrBytes& sample) {
  // Borrows the octets: no copy on the way to the ORB.
  const OpenRTM::CdrData data(static_cast<CORBA::ULong>(sample.size()),
                              static_cast<CORBA::ULong>(sample.size()),
                              const_cast<CORBA::Octet*>(sample.data()), false);
  try {
    const DataPortStatus::Enum status = fromWire(m_peer->put(data));
    // Any answer shows that the peer is reachable, even a refusal such as BUFFER_FULL, so it is
    // reported before the status is looked at.
    m_loss.answered();
    if (status != DataPortStatus::PORT_OK) {
      RTC_DEBUG(("connector %s: the peer answered %s", m_connectorId.c_str(),
                 DataPortStatus::toString(status)));
    }
    return status;
  } catch (const CORBA::SystemException& e) {
    return m_loss.failed(e, m_peer.in(), "put", m_connectorId, DataPortStatus::SEND_TIMEOUT,
                         rtclog);
  }
}

}  // namespace ports
}  // namespace RTC
