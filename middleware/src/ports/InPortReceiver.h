// The receiving end of one InPort connector: decodes what the connector's
// InPortCdr object is given and keeps it in the connector's buffer. A sample
// that does not decode is refused and never reaches the buffer.
#ifndef RTM_SRC_PORTS_INPORTRECEIVER_H
#define RTM_SRC_PORTS_INPORTRECEIVER_H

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

class InPortReceiver {
 public:
  explicit InPortReceiver(const char* portName) : rtclog(portName) {}
  virtual ~InPortReceiver() = default;
  InPortReceiver(const InPortReceiver&) = delete;
  InPortReceiver& operator=(const InPortReceiver&) = delete;

  // The byte order the connector negotiated; little until subscribe says.
  void setByteOrder(ByteOrder order) { m_order.store(order); }
  ByteOrder byteOrder() const { return m_order.load(); }

  // PORT_OK (stored), BUFFER_FULL, BUFFER_TIMEOUT, or PORT_ERROR for octets
  // that are no sample of the port's type (logged). Any thread.
  virtual DataPortStatus::Enum receive(const unsigned char* data, std::size_t length) = 0;
  virtual bool hasUnread() const = 0;
  // Releases blocked writers and readers; the connector is going away.
  virtual void close() = 0;

 protected:
  DataPortStatus::Enum refuse(const std::string& why) const;
  static DataPortStatus::Enum statusOf(BufferResult result);

  Logger rtclog;

 private:
  std::atomic<ByteOrder> m_order{ByteOrder::Little};
};

template <class T>
class InPortBuffer : public InPortReceiver {
 public:
  InPortBuffer(const char* portName, const BufferPolicy& policy)
      : InPortReceiver(portName), m_ring(policy) {}

  DataPortStatus::Enum receive(const unsigned char* data, std::size_t length) override {
    T sample;
    const std::string problem = decodeCdr(data, length, byteOrder(), sample);
    if (!problem.empty()) return refuse(problem);
    return statusOf(m_ring.write(std::move(sample)));
  }
  bool hasUnread() const override { return m_ring.unread() > 0; }
  void close() override { m_ring.close(); }

  BufferResult read(T& out) { return m_ring.read(out); }

 private:
  RingBuffer<T> m_ring;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTRECEIVER_H
