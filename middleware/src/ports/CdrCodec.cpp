/*
 * Supplies the streams that encodeCdrInto and decodeWith plug into omniORB's marshalling. On
 * encoding, values are written through a cursor into the caller's vector, which grows on demand
 * and is cut to size by finish(), so finish() must come last. On decoding, the octets are first
 * brought to an aligned address and then read with 64-bit bounds checks, and whatever is left over
 * counts as an error.
 */
#include "ports/CdrCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace RTC {
namespace ports {

const char* toString(ByteOrder order) {
  switch (order) {
    case ByteOrder::Little:
      return "little";
    case ByteOrder::Big:
      return "big";
  }
  return "?";
}

namespace cdr {

VectorOutput::VectorOutput(CdrBytes& out) : m_out(out) {
  // Alignment padding is skipped, not written, as in omniORB's own streams:
  // it holds zeros from growth or octets of an earlier sample of this port.
  pd_outb_mkr = m_out.data();
  pd_outb_end = m_out.data() + m_out.size();
}

void VectorOutput::finish() { m_out.resize(written()); }

std::size_t VectorOutput::written() const {
  return static_cast<std::size_t>(static_cast<unsigned char*>(pd_outb_mkr) - m_out.data());
}

// Works with offsets, since the storage may move: with 60 of 64 octets written, 8 more at
// alignment 8 start at 64 and need 72, so the vector goes to 128. Doubling keeps regrowths few.
void VectorOutput::reserve(omni::alignment_t align, std::size_t required) {
  const std::size_t at = omni::align_to(static_cast<omni::ptr_arith_t>(written()), align);
  if (at + required <= m_out.size()) return;
  // Taken before the resize, because written() subtracts data(), which the resize may change.
  const std::size_t used = written();
  m_out.resize(std::max<std::size_t>({at + required, 2 * m_out.size(), 64}));
  pd_outb_mkr = m_out.data() + used;
  pd_outb_end = m_out.data() + m_out.size();
}

void VectorOutput::put_octet_array(const _CORBA_Octet* b, int size, omni::alignment_t align) {
  const std::size_t count = static_cast<std::size_t>(size);
  reserve(align, count);
  alignOutput(align);
  if (count) std::memcpy(pd_outb_mkr, b, count);
  pd_outb_mkr = static_cast<unsigned char*>(pd_outb_mkr) + count;
}

_CORBA_Boolean VectorOutput::reserveOutputSpaceForPrimitiveType(omni::alignment_t align,
                                                                size_t required) {
  reserve(align, required);
  return 1;
}

_CORBA_Boolean VectorOutput::maybeReserveOutputSpace(omni::alignment_t align, size_t required) {
  reserve(align, required);
  return 1;
}

_CORBA_Boolean VectorOutput::checkOutputOverrun(_CORBA_ULong, _CORBA_ULong, omni::alignment_t) {
  return 1;
}

_CORBA_ULong VectorOutput::currentOutputPtr() const { return static_cast<_CORBA_ULong>(written()); }

AlignedView::AlignedView(const unsigned char* data, std::size_t length)
    : m_data(const_cast<unsigned char*>(data)) {
  if (reinterpret_cast<std::uintptr_t>(data) % 8 == 0 && data) return;
  // One word more than length / 8 covers a remainder and gives a non-null address for length 0: 13
  // octets get 2 words.
  m_copy = std::make_unique<std::uint64_t[]>(length / 8 + 1);
  if (length) std::memcpy(m_copy.get(), data, length);
  m_data = m_copy.get();
}

_CORBA_Boolean BoundedInput::checkInputOverrun(_CORBA_ULong itemSize, _CORBA_ULong nItems,
                                               omni::alignment_t align) {
  const std::uintptr_t mask = static_cast<std::uintptr_t>(align) - 1;
  const std::uintptr_t at = (static_cast<std::uintptr_t>(inMkr()) + mask) & ~mask;
  const std::uintptr_t end = static_cast<std::uintptr_t>(inEnd());
  // Tested first, since end - at is unsigned and would wrap to a huge remainder.
  if (at > end) return 0;
  return static_cast<std::uint64_t>(itemSize) * nItems <= end - at;
}

namespace {
// Below this many octets a copy costs no more than stepping over.
constexpr int kStepOverFrom = 256;
}  // namespace

void CheckingInput::get_octet_array(_CORBA_Octet* b, int size, omni::alignment_t align) {
  // 32 native-order doubles (256 octets) are stepped over, 31 (248 octets) are copied.
  if (align != omni::ALIGN_8 || size < kStepOverFrom || unmarshal_byte_swap()) {
    BoundedInput::get_octet_array(b, size, align);
    return;
  }
  alignInput(align);
  skipInput(static_cast<_CORBA_ULong>(size));
}

std::string trailingProblem(const cdrMemoryStream& stream, std::size_t length) {
  const std::size_t used = stream.currentInputPtr();
  if (used == length) return std::string();
  return std::to_string(length - used) + " octets after the end of the sample";
}

}  // namespace cdr
}  // namespace ports
}  // namespace RTC
