#include "ports/ReceivedSample.h"

#include <cstring>

namespace RTC {
namespace ports {

unsigned char* ReceivedSample::prepare(std::size_t length) {
  if (length > m_capacity) {
    // Not value-initialised: the octets are written before they are read.
    const std::size_t words = length / 8 + 1;
    m_storage.reset(new std::uint64_t[words]);
    m_capacity = words * 8;
  }
  m_size = length;
  return reinterpret_cast<unsigned char*>(m_storage.get());
}

void ReceivedSample::assign(const unsigned char* data, std::size_t length) {
  unsigned char* to = prepare(length);
  if (length) std::memcpy(to, data, length);
}

}  // namespace ports
}  // namespace RTC
