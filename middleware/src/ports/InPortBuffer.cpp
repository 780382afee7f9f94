#include "ports/InPortBuffer.h"

namespace RTC {
namespace ports {

DataPortStatus::Enum InPortBufferBase::refuse(ByteOrder order, const std::string& why) const {
  RTC_WARN(
      ("refused a sample that does not decode (%s byte order): %s", toString(order), why.c_str()));
  return DataPortStatus::PORT_ERROR;
}

DataPortStatus::Enum InPortBufferBase::statusOf(BufferResult result) {
  switch (result) {
    case BufferResult::Ok:
      return DataPortStatus::PORT_OK;
    case BufferResult::Full:
      return DataPortStatus::BUFFER_FULL;
    case BufferResult::Timeout:
      return DataPortStatus::BUFFER_TIMEOUT;
    case BufferResult::Empty:
      break;
  }
  return DataPortStatus::PORT_ERROR;
}

}  // namespace ports
}  // namespace RTC
