/*
 * Checks each received sample and stores it in the port's ring buffer, turning the ring's result
 * into a port status.
 */
#include "ports/InPortBuffer.h"

namespace RTC {
namespace ports {

DataPortStatus::Enum InPortBufferBase::receive(Slot slot, ByteOrder order,
                                               const std::atomic<bool>& abandoned) {
  // Must come before check, which decodes the octets in the order recorded in the slot.
  slot->setOrder(order);
  const std::string problem = check(*slot);
  if (!problem.empty()) {
    // Returned by hand because this path never reaches store, which otherwise takes the slot over.
    m_ring.giveBack(std::move(slot));
    RTC_WARN(("refused a sample that does not decode (%s byte order): %s", toString(order),
              problem.c_str()));
    return DataPortStatus::PORT_ERROR;
  }
  return statusOf(m_ring.store(std::move(slot), abandoned));
}

DataPortStatus::Enum InPortBufferBase::receive(const unsigned char* data, std::size_t length,
                                               ByteOrder order,
                                               const std::atomic<bool>& abandoned) {
  Slot slot = takeSlot();
  slot->assign(data, length);
  return receive(std::move(slot), order, abandoned);
}

DataPortStatus::Enum InPortBufferBase::statusOf(BufferResult result) {
  switch (result) {
    case BufferResult::Ok:
      return DataPortStatus::PORT_OK;
    case BufferResult::Full:
      return DataPortStatus::BUFFER_FULL;
    case BufferResult::Timeout:
      return DataPortStatus::BUFFER_TIMEOUT;
    // Empty is a reader's result; if a store ever gave it, the writer would get PORT_ERROR.
    case BufferResult::Empty:
      break;
  }
  return DataPortStatus::PORT_ERROR;
}

}  // namespace ports
}  // namespace RTC
