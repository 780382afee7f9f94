// The receive buffer of one InPort, shared by all its connectors. It keeps
// the samples as the connectors received them, each in its connector's byte
// order, and decodes one straight into the component's variable when it is
// read, whichever writer it came from: a large array of doubles pushed from
// another process is copied once on its way from the request to the
// component, not decoded into a buffered value and copied again.
// A sample that does not decode is refused when it arrives and never reaches
// the buffer; the check decodes into a scratch value, in full but for such
// arrays. What the buffer keeps is bounded: its slots, up to four spares
// and up to four scratch values, each at most one request large.
#ifndef RTM_SRC_PORTS_INPORTBUFFER_H
#define RTM_SRC_PORTS_INPORTBUFFER_H

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include "ports/BufferPolicy.h"
#include "ports/CdrCodec.h"
#include "ports/ReceivedSample.h"
#include "ports/RingBuffer.h"
#include "ports/SlotPool.h"
#include "rtm/DataPortStatus.h"
#include "rtm/SystemLogger.h"

namespace RTC {
namespace ports {

class InPortBufferBase {
 public:
  using Slot = RingBuffer<ReceivedSample>::Slot;

  InPortBufferBase(const char* portName, const BufferPolicy& policy)
      : rtclog(portName), m_ring(policy) {}
  virtual ~InPortBufferBase() = default;
  InPortBufferBase(const InPortBufferBase&) = delete;
  InPortBufferBase& operator=(const InPortBufferBase&) = delete;

  // Storage for a sample about to be received, to be passed to receive.
  Slot takeSlot() { return m_ring.takeSlot(); }
  // PORT_OK (stored), BUFFER_FULL, BUFFER_TIMEOUT (also when abandoned while
  // blocked), or PORT_ERROR for octets that are no sample of the port's type
  // in order (logged). The slot goes back to the buffer whatever the answer.
  // Any thread.
  DataPortStatus::Enum receive(Slot slot, ByteOrder order, const std::atomic<bool>& abandoned);
  // As above, with the octets copied into a slot first.
  DataPortStatus::Enum receive(const unsigned char* data, std::size_t length, ByteOrder order,
                               const std::atomic<bool>& abandoned);
  // Returns a slot taken and not received.
  void giveBack(Slot slot) { m_ring.giveBack(std::move(slot)); }

  bool hasUnread() const { return m_ring.unread() > 0; }
  // Writers blocked on a full buffer look at their abandoned flag again.
  void wakeWriters() { m_ring.wakeWriters(); }
  // Releases blocked writers and readers for good; the port is going away.
  void close() { m_ring.close(); }

 protected:
  // Empty when the sample decodes as one value of the port's type.
  virtual std::string check(const ReceivedSample& sample) = 0;

  // The buffer's read (see RingBuffer::read), decoded into out.
  template <class T>
  BufferResult readInto(T& out) {
    std::string problem;
    const BufferResult result = m_ring.readWith([&](const ReceivedSample& sample) {
      problem = decodeCdrInto(sample.data(), sample.size(), sample.order(), out);
    });
    // Reached only if the check and the decode of the same octets disagree.
    if (!problem.empty()) {
      RTC_ERROR(("a buffered sample did not decode: %s", problem.c_str()));
      return BufferResult::Empty;
    }
    return result;
  }

  Logger rtclog;

 private:
  static DataPortStatus::Enum statusOf(BufferResult result);

  RingBuffer<ReceivedSample> m_ring;
};

template <class T>
class InPortBuffer : public InPortBufferBase {
 public:
  InPortBuffer(const char* portName, const BufferPolicy& policy)
      : InPortBufferBase(portName, policy) {}

  BufferResult read(T& out) { return readInto(out); }

 protected:
  std::string check(const ReceivedSample& sample) override {
    // Into a recycled value whose sequences keep their storage.
    typename SlotPool<T>::Slot scratch = m_scratch.take();
    std::string problem = checkCdr(sample.data(), sample.size(), sample.order(), *scratch);
    m_scratch.giveBack(std::move(scratch));
    return problem;
  }

 private:
  SlotPool<T> m_scratch;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_INPORTBUFFER_H
