// The octets of one received sample as they came, in the byte order of the
// connector they came by. The storage is kept when the next sample is put
// in: a recycled ReceivedSample takes sample after sample of a stream
// without allocating once it is large enough.
#ifndef RTM_SRC_PORTS_RECEIVEDSAMPLE_H
#define RTM_SRC_PORTS_RECEIVEDSAMPLE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ports/CdrCodec.h"

namespace RTC {
namespace ports {

class ReceivedSample {
 public:
  // Room for length octets, to be filled before the sample is read; what
  // the sample held is lost.
  unsigned char* prepare(std::size_t length);
  void assign(const unsigned char* data, std::size_t length);
  void setOrder(ByteOrder order) { m_order = order; }

  // At an address that is a multiple of 8, as the decoder wants.
  const unsigned char* data() const {
    return reinterpret_cast<const unsigned char*>(m_storage.get());
  }
  std::size_t size() const { return m_size; }
  ByteOrder order() const { return m_order; }

 private:
  std::unique_ptr<std::uint64_t[]> m_storage;
  std::size_t m_capacity = 0;  // octets
  std::size_t m_size = 0;
  ByteOrder m_order = ByteOrder::Little;
};

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_RECEIVEDSAMPLE_H
