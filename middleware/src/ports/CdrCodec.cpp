#include "ports/CdrCodec.h"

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

AlignedView::AlignedView(const unsigned char* data, std::size_t length)
    : m_data(const_cast<unsigned char*>(data)) {
  if (reinterpret_cast<std::uintptr_t>(data) % 8 == 0 && data) return;
  m_copy = std::make_unique<std::uint64_t[]>(length / 8 + 1);
  if (length) std::memcpy(m_copy.get(), data, length);
  m_data = m_copy.get();
}

_CORBA_Boolean BoundedInput::checkInputOverrun(_CORBA_ULong itemSize, _CORBA_ULong nItems,
                                               omni::alignment_t align) {
  const std::uintptr_t mask = static_cast<std::uintptr_t>(align) - 1;
  const std::uintptr_t at = (static_cast<std::uintptr_t>(inMkr()) + mask) & ~mask;
  const std::uintptr_t end = static_cast<std::uintptr_t>(inEnd());
  if (at > end) return 0;
  return static_cast<std::uint64_t>(itemSize) * nItems <= end - at;
}

std::string trailingProblem(const cdrMemoryStream& stream, std::size_t length) {
  const std::size_t used = stream.currentInputPtr();
  if (used == length) return std::string();
  return std::to_string(length - used) + " octets after the end of the sample";
}

}  // namespace cdr
}  // namespace ports
}  // namespace RTC
