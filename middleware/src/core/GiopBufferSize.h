// The size of the ORB's GIOP buffers, as configured. A message larger than
// one buffer travels as several GIOP fragments, so large replies gain from
// larger buffers; a GIOP peer accepts fragments of any size.
#ifndef RTM_CORE_GIOPBUFFERSIZE_H
#define RTM_CORE_GIOPBUFFERSIZE_H

#include <cstdint>
#include <optional>
#include <string>

namespace RTC {
namespace core {

constexpr const char* kGiopBufferSizeKey = "corba.giop_buffer_size";
// The layer's default; omniORB's own is 8192.
constexpr const char* kDefaultGiopBufferSize = "65536";
constexpr std::uint32_t kMinGiopBufferSize = 8192;
constexpr std::uint32_t kMaxGiopBufferSize = 16u << 20;

// The size when text is a whole number of octets from kMinGiopBufferSize to
// kMaxGiopBufferSize and a multiple of 8 (omniORB aligns its buffers to 8);
// nothing otherwise.
std::optional<std::uint32_t> parseGiopBufferSize(const std::string& text);

// "corba.giop_buffer_size: \"abc\" is not ..." with the range and the
// alignment.
std::string badGiopBufferSizeText(const std::string& text);

}  // namespace core
}  // namespace RTC

#endif  // RTM_CORE_GIOPBUFFERSIZE_H
