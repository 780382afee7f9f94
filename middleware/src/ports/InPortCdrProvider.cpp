#include "ports/InPortCdrProvider.h"

#include <utility>

namespace RTC {
namespace ports {
namespace {

OpenRTM::PortStatus toWire(DataPortStatus::Enum status) {
  switch (status) {
    case DataPortStatus::PORT_OK:
      return OpenRTM::PORT_OK;
    case DataPortStatus::BUFFER_FULL:
      return OpenRTM::BUFFER_FULL;
    case DataPortStatus::BUFFER_TIMEOUT:
      return OpenRTM::BUFFER_TIMEOUT;
    case DataPortStatus::PORT_ERROR:
    case DataPortStatus::BUFFER_ERROR:
    case DataPortStatus::PRECONDITION_NOT_MET:
      return OpenRTM::PORT_ERROR;
    case DataPortStatus::BUFFER_EMPTY:
    case DataPortStatus::SEND_FULL:
    case DataPortStatus::SEND_TIMEOUT:
    case DataPortStatus::RECV_EMPTY:
    case DataPortStatus::RECV_TIMEOUT:
    case DataPortStatus::INVALID_ARGS:
    case DataPortStatus::CONNECTION_LOST:
    case DataPortStatus::UNKNOWN_ERROR:
      break;
  }
  return OpenRTM::UNKNOWN_ERROR;
}

}  // namespace

InPortCdrProvider::InPortCdrProvider(std::shared_ptr<InPortReceiver> receiver)
    : m_receiver(std::move(receiver)) {}

OpenRTM::PortStatus InPortCdrProvider::put(const OpenRTM::CdrData& data) {
  return toWire(m_receiver->receive(data.get_buffer(), data.length()));
}

}  // namespace ports
}  // namespace RTC
