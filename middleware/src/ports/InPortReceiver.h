// The receiving end of one InPort connector: what the connector's InPortCdr
// object (push) or its gets from the peer (pull) are given goes into the
// port's shared buffer, kept with the byte order this connector negotiated.
// Once the connector is released, it refuses everything.
#ifndef RTM_SRC_PORTS_INPORTRECEIVER_H
#define RTM_SRC_PORTS_INPORTRECEIVER_H

#include <atomic>
#include <cstddef>
#include <memory>

#include "ports/CdrCodec.h"
#include "ports/InPortBuffer.h"
#include "rtm/DataPortStatus.h"

namespace RTC {
namespace ports {

class InPortReceiver {
 public:
  explicit InPortReceiver(std::shared_ptr<InPortBufferBase> buffer);
  InPortReceiver(const InPortReceiver&) = delete;
  InPortReceiver& operator=(const InPortReceiver&) = delete;

  // The byte order the connector negotiated; little until subscribe says.
  void setByteOrder(ByteOrder order) { m_order.store(order); }

  // Storage for a sample about to arrive, to be passed to receive.
  InPortBufferBase::Slot takeSlot() { return m_buffer->takeSlot(); }
  // The buffer's answer (see InPortBufferBase::receive), or PORT_ERROR once
  // closed: no connector is bound to the object any more. Any thread.
  DataPortStatus::Enum receive(InPortBufferBase::Slot slot);
  // As above, with the octets copied into a slot.
  DataPortStatus::Enum receive(const unsigned char* data, std::size_t length);
  // Returns a slot taken and not received.
  void giveBack(InPortBufferBase::Slot slot) { m_buffer->giveBack(std::move(slot)); }
  // The connector is going away: later samples are refused and a write
  // blocked on the full buffer returns, while the buffer keeps what it holds
  // for the port's other connectors.
  void close();

 private:
  const std::shared_ptr<InPortBufferBase> m_buffer;
  std::atomic<ByteOrder> m_order{ByteOrder::Little};
  std::atomic<bool> m_closed{false};
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTRECEIVER_H
