/*
 * Passes one connector's samples to the shared buffer with the negotiated byte order, until close
 * makes it refuse them.
 */
#include "ports/InPortReceiver.h"

#include <utility>

namespace RTC {
namespace ports {

InPortReceiver::InPortReceiver(std::shared_ptr<InPortBufferBase> buffer)
    : m_buffer(std::move(buffer)) {}

DataPortStatus::Enum InPortReceiver::receive(InPortBufferBase::Slot slot) {
  if (m_closed) {
    giveBack(std::move(slot));
    return DataPortStatus::PORT_ERROR;
  }
  return m_buffer->receive(std::move(slot), m_order.load(), m_closed);
}

DataPortStatus::Enum InPortReceiver::receive(const unsigned char* data, std::size_t length) {
  if (m_closed) return DataPortStatus::PORT_ERROR;
  return m_buffer->receive(data, length, m_order.load(), m_closed);
}

void InPortReceiver::close() {
  // Set before the wake-up: a writer woken first could find the flag still false and block again.
  m_closed = true;
  m_buffer->wakeWriters();
}

}  // namespace ports
}  // namespace RTC
