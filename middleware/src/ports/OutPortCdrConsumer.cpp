/*
 * Turns one remote get into one status. An exception goes to m_loss, which tells a lost connection
 * from a passing failure; an answer is mapped by its status, and a sample goes straight to the
 * receiver, whose verdict is returned.
 */
#include "ports/OutPortCdrConsumer.h"

#include <utility>

namespace RTC {
namespace ports {

OutPortCdrConsumer::OutPortCdrConsumer(OpenRTM::OutPortCdr_ptr peer, CORBA::ULong timeoutMs,
                                       const char* portName, std::string connectorId)
    : m_peer(OpenRTM::OutPortCdr::_duplicate(peer)),
      rtclog(portName),
      m_connectorId(std::move(connectorId)),
      m_loss(timeoutMs) {
  omniORB::setClientCallTimeout(m_peer.in(), timeoutMs);
}

DataPortStatus::Enum OutPortCdrConsumer::fetchInto(InPortReceiver& receiver) {
  OpenRTM::CdrData_var data;
  OpenRTM::PortStatus status = OpenRTM::UNKNOWN_ERROR;
  try {
    status = m_peer->get(data.out());
  } catch (const CORBA::SystemException& e) {
    return m_loss.failed(e, m_peer.in(), "get", m_connectorId, DataPortStatus::RECV_TIMEOUT,
                         rtclog);
  }
  // Even BUFFER_EMPTY or PORT_ERROR ends the run of failures, because the run measures whether the
  // peer answers at all, not whether it had data.
  m_loss.answered();
  switch (status) {
    case OpenRTM::PORT_OK:
      return receiver.receive(data->get_buffer(), data->length());
    case OpenRTM::BUFFER_EMPTY:
      return DataPortStatus::BUFFER_EMPTY;
    case OpenRTM::BUFFER_TIMEOUT:
      return DataPortStatus::RECV_TIMEOUT;
    case OpenRTM::PORT_ERROR:
      return DataPortStatus::PORT_ERROR;
    case OpenRTM::BUFFER_FULL:
    case OpenRTM::UNKNOWN_ERROR:
      break;
  }
  return DataPortStatus::UNKNOWN_ERROR;
}

}  // namespace ports
}  // namespace RTC
