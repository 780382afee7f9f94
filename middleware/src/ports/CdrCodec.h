// CDR encoding of port samples with omniORB's own marshalling: no byte-order
// octet, no encapsulation header, alignment counted from the first octet,
// exactly the octets the value needs.
#ifndef RTM_SRC_PORTS_CDRCODEC_H
#define RTM_SRC_PORTS_CDRCODEC_H

#include <omniORB4/CORBA.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ExceptionText.h"

namespace RTC {
namespace ports {

enum class ByteOrder { Little, Big };
const char* toString(ByteOrder order);

using CdrBytes = std::vector<unsigned char>;
// One encoded sample, shared by the connectors and publisher queues that
// send it.
using CdrSample = std::shared_ptr<const CdrBytes>;

template <class T>
CdrBytes encodeCdr(const T& value, ByteOrder order) {
  cdrMemoryStream stream;
  stream.setByteSwapFlag(order == ByteOrder::Little);
  value >>= stream;
  const auto* begin = static_cast<const unsigned char*>(stream.bufPtr());
  return CdrBytes(begin, begin + stream.bufSize());
}

namespace detail {
// The octets at data, at an address that is a multiple of 8: omniORB aligns
// relative to the address, the payload relative to its first octet.
class AlignedView {
 public:
  AlignedView(const unsigned char* data, std::size_t length);
  void* data() const { return m_data; }

 private:
  std::unique_ptr<std::uint64_t[]> m_copy;
  void* m_data;
};
// Empty when the stream consumed exactly length octets.
std::string trailingProblem(const cdrMemoryStream& stream, std::size_t length);
}  // namespace detail

// Decodes one T from exactly length octets. On failure (truncated data,
// lengths that overrun the data, trailing octets) out is untouched and the
// returned text says why; it is empty on success. omniORB checks every
// claimed sequence or string length against the octets left before it
// allocates.
template <class T>
std::string decodeCdr(const unsigned char* data, std::size_t length, ByteOrder order, T& out) {
  const detail::AlignedView view(data, length);
  cdrMemoryStream stream(view.data(), length);
  stream.setByteSwapFlag(order == ByteOrder::Little);
  T value;
  try {
    value <<= stream;
  } catch (const CORBA::SystemException& e) {
    return RTC::detail::describe(e);
  }
  std::string problem = detail::trailingProblem(stream, length);
  if (problem.empty()) out = std::move(value);
  return problem;
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_CDRCODEC_H
