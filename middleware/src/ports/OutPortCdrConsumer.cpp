#include "ports/OutPortCdrConsumer.h"

#include <utility>

#include "common/ExceptionText.h"

namespace RTC {
namespace ports {

OutPortCdrConsumer::OutPortCdrConsumer(OpenRTM::OutPortCdr_ptr peer, CORBA::ULong timeoutMs,
                                       const char* portName, std::string connectorId)
    : m_peer(OpenRTM::OutPortCdr::_duplicate(peer)),
      rtclog(portName),
      m_connectorId(std::move(connectorId)) {
  omniORB::setClientCallTimeout(m_peer.in(), timeoutMs);
}

DataPortStatus::Enum OutPortCdrConsumer::fetchInto(InPortReceiver& receiver) {
  OpenRTM::CdrData_var data;
  try {
    switch (m_peer->get(data.out())) {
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
  } catch (const CORBA::SystemException& e) {
    RTC_WARN(("connector %s: get failed, the connection is lost: %s", m_connectorId.c_str(),
              RTC::detail::describe(e).c_str()));
    return DataPortStatus::CONNECTION_LOST;
  }
}

}  // namespace ports
}  // namespace RTC
