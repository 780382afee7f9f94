#include "ports/OutPortCdrProvider.h"

#include <algorithm>
#include <utility>

namespace RTC {
namespace ports {

OutPortCdrProvider::OutPortCdrProvider(std::shared_ptr<PullQueue> queue)
    : m_queue(std::move(queue)) {}

OpenRTM::PortStatus OutPortCdrProvider::get(OpenRTM::CdrData_out data) {
  data = new OpenRTM::CdrData;
  CdrSample sample;
  switch (m_queue->read(sample)) {
    case BufferResult::Ok:
      break;
    case BufferResult::Empty:
      return OpenRTM::BUFFER_EMPTY;
    case BufferResult::Timeout:
      return OpenRTM::BUFFER_TIMEOUT;
    case BufferResult::Full:
      return OpenRTM::UNKNOWN_ERROR;
  }
  data->length(static_cast<CORBA::ULong>(sample->size()));
  std::copy(sample->begin(), sample->end(), data->get_buffer());
  return OpenRTM::PORT_OK;
}

}  // namespace ports
}  // namespace RTC
