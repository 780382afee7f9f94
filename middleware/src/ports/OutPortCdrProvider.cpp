#include "ports/OutPortCdrProvider.h"

#include <utility>
#include <vector>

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
  // The reply is marshalled on this thread after get() returns, from a
  // block the thread keeps for its next get: no allocation per sample, and
  // the writer may encode into the sample's own block again at once.
  thread_local std::vector<CORBA::Octet> reply;
  reply.assign(sample->begin(), sample->end());
  const auto length = static_cast<CORBA::ULong>(reply.size());
  data->replace(length, length, reply.data(), false);
  return OpenRTM::PORT_OK;
}

}  // namespace ports
}  // namespace RTC
