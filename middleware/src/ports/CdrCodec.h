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
#include <utility>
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

namespace cdr {
// An output stream that writes into a byte vector and keeps its capacity:
// encoding into the same vector again allocates nothing once it is large
// enough, and touches no octet twice. The vector's own storage is 16-aligned, so omniORB's
// alignment by address is alignment from the first octet.
class VectorOutput : public cdrMemoryStream {
 public:
  explicit VectorOutput(CdrBytes& out);
  // Cuts the vector to the octets written.
  void finish();

  void put_octet_array(const _CORBA_Octet* b, int size,
                       omni::alignment_t align = omni::ALIGN_1) override;
  _CORBA_Boolean reserveOutputSpaceForPrimitiveType(omni::alignment_t align,
                                                    size_t required) override;
  _CORBA_Boolean maybeReserveOutputSpace(omni::alignment_t align, size_t required) override;
  _CORBA_Boolean checkOutputOverrun(_CORBA_ULong itemSize, _CORBA_ULong nItems,
                                    omni::alignment_t align = omni::ALIGN_1) override;
  _CORBA_ULong currentOutputPtr() const override;

 private:
  std::size_t written() const;
  // Room for required octets after aligning to align.
  void reserve(omni::alignment_t align, std::size_t required);

  CdrBytes& m_out;
};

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
// A read-only stream over received octets. omniORB checks a claimed
// sequence length by multiplying it with the element size in 32 bits, so
// 2^31 longs or 2^29 doubles wrap to 0 and pass, and the sequence would be
// allocated; here the product is taken in 64 bits.
class BoundedInput : public cdrMemoryStream {
 public:
  BoundedInput(void* data, std::size_t length) : cdrMemoryStream(data, length) {}
  _CORBA_Boolean checkInputOverrun(_CORBA_ULong itemSize, _CORBA_ULong nItems,
                                   omni::alignment_t align = omni::ALIGN_1) override;
};
// A BoundedInput for a decode that only checks: a large array of 8-octet
// numbers (doubles, long longs), whose every bit pattern is a value, is
// stepped over, not copied, and the target's array keeps whatever its
// storage held. Everything else is read as usual: octets, the characters of
// strings and the units of wide strings (which the ORB converts after
// reading them), shorter numbers, and every array the ORB byte-swaps.
class CheckingInput : public BoundedInput {
 public:
  using BoundedInput::BoundedInput;
  void get_octet_array(_CORBA_Octet* b, int size, omni::alignment_t align = omni::ALIGN_1) override;
};
// Empty when the stream consumed exactly length octets.
std::string trailingProblem(const cdrMemoryStream& stream, std::size_t length);

template <class Input, class T>
std::string decodeWith(const unsigned char* data, std::size_t length, ByteOrder order, T& target) {
  const AlignedView view(data, length);
  Input stream(view.data(), length);
  stream.setByteSwapFlag(order == ByteOrder::Little);
  try {
    target <<= stream;
  } catch (const CORBA::SystemException& e) {
    return RTC::detail::describe(e);
  }
  return trailingProblem(stream, length);
}
}  // namespace cdr

// Encodes value into out, replacing what it held and reusing its storage.
template <class T>
void encodeCdrInto(const T& value, ByteOrder order, CdrBytes& out) {
  cdr::VectorOutput stream(out);
  stream.setByteSwapFlag(order == ByteOrder::Little);
  value >>= stream;
  stream.finish();
}

template <class T>
CdrBytes encodeCdr(const T& value, ByteOrder order) {
  CdrBytes bytes;
  encodeCdrInto(value, order, bytes);
  return bytes;
}

// Decodes one T from exactly length octets into target, reusing the storage
// target's sequences have. The returned text is empty on success; on
// failure it says why and target holds a valid but unspecified value.
template <class T>
std::string decodeCdrInto(const unsigned char* data, std::size_t length, ByteOrder order,
                          T& target) {
  return cdr::decodeWith<cdr::BoundedInput>(data, length, order, target);
}

// Whether exactly length octets decode as one T, with the same answer as
// decodeCdrInto, using scratch as the target; scratch's numbers are left
// unspecified.
template <class T>
std::string checkCdr(const unsigned char* data, std::size_t length, ByteOrder order, T& scratch) {
  return cdr::decodeWith<cdr::CheckingInput>(data, length, order, scratch);
}

// Decodes one T from exactly length octets. On failure (truncated data,
// lengths that overrun the data, trailing octets) out is untouched and the
// returned text says why; it is empty on success. Every claimed sequence
// or string length is checked against the octets left before anything is
// allocated for it.
template <class T>
std::string decodeCdr(const unsigned char* data, std::size_t length, ByteOrder order, T& out) {
  T value;
  std::string problem = decodeCdrInto(data, length, order, value);
  if (problem.empty()) out = std::move(value);
  return problem;
}

}  // namespace ports
}  // namespace RTC

#endif  // RTM_SRC_PORTS_CDRCODEC_H
