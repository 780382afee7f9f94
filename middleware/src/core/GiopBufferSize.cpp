#include "GiopBufferSize.h"

#include "common/InputLimits.h"

namespace RTC {
namespace core {

std::optional<std::uint32_t> parseGiopBufferSize(const std::string& text) {
  // Digits only: no sign, no exponent, no unit, nothing after the number.
  // Eight digits already exceed the largest size, so the sum cannot overflow.
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  std::uint32_t size = 0;
  for (const char digit : text) size = size * 10 + static_cast<std::uint32_t>(digit - '0');
  if (size < kMinGiopBufferSize || size > kMaxGiopBufferSize || size % 8 != 0) return std::nullopt;
  return size;
}

std::string badGiopBufferSizeText(const std::string& text) {
  return std::string(kGiopBufferSizeKey) + ": \"" + detail::shortened(text) +
         "\" is not a number of octets from " + std::to_string(kMinGiopBufferSize) + " to " +
         std::to_string(kMaxGiopBufferSize) + " that is a multiple of 8";
}

}  // namespace core
}  // namespace RTC
