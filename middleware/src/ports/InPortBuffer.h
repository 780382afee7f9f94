// The receive buffer of one InPort, shared by all its connectors: every
// connector decodes into it in its own byte order, and the component reads
// from it whichever writer a sample came from. A sample that does not decode
// is refused and never reaches the buffer.
#ifndef RTM_SRC_PORTS_INPORTBUFFER_H
#define RTM_SRC_PORTS_INPORTBUFFER_H

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include "ports/BufferPolicy.h"
#include "ports/CdrCodec.h"
#include "ports/RingBuffer.h"
#include "rtm/DataPortStatus.h"
#include "rtm/SystemLogger.h"

namespace RTC {
namespace ports {

class InPortBufferBase {
 public:
  explicit InPortBufferBase(const char* portName) : rtclog(portName) {}
  virtual ~InPortBufferBase() = default;
  InPortBufferBase(const InPortBufferBase&) = delete;
  InPortBufferBase& operator=(const InPortBufferBase&) = delete;

  // PORT_OK (stored), BUFFER_FULL, BUFFER_TIMEOUT (also when abandoned while
  // blocked), or PORT_ERROR for octets that are no sample of the port's type
  // in order (logged). Any thread.
  virtual DataPortStatus::Enum receive(const unsigned char* data, std::size_t length,
                                       ByteOrder order, const std::atomic<bool>& abandoned) = 0;
  virtual bool hasUnread() const = 0;
  // Writers blocked on a full buffer look at their abandoned flag again.
  virtual void wakeWriters() = 0;
  // Releases blocked writers and readers for good; the port is going away.
  virtual void close() = 0;

 protected:
  DataPortStatus::Enum refuse(ByteOrder order, const std::string& why) const;
  static DataPortStatus::Enum statusOf(BufferResult result);

  Logger rtclog;
};

template <class T>
class InPortBuffer : public InPortBufferBase {
 public:
  InPortBuffer(const char* portName, const BufferPolicy& policy)
      : InPortBufferBase(portName), m_ring(policy) {}

  DataPortStatus::Enum receive(const unsigned char* data, std::size_t length, ByteOrder order,
                               const std::atomic<bool>& abandoned) override {
    // Decoded into a recycled slot, whose sequences keep their storage.
    typename RingBuffer<T>::Slot slot = m_ring.takeSlot();
    const std::string problem = decodeCdrInto(data, length, order, *slot);
    if (!problem.empty()) {
      m_ring.giveBack(std::move(slot));
      return refuse(order, problem);
    }
    return statusOf(m_ring.store(std::move(slot), abandoned));
  }
  bool hasUnread() const override { return m_ring.unread() > 0; }
  void wakeWriters() override { m_ring.wakeWriters(); }
  void close() override { m_ring.close(); }

  BufferResult read(T& out) { return m_ring.read(out); }

 private:
  RingBuffer<T> m_ring;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTBUFFER_H
