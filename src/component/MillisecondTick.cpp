#include "component/MillisecondTick.h"

namespace itinerix {

std::uint32_t millisecondTick() {
  timespec reading{};
  // CLOCK_MONOTONIC cannot fail on Linux; a zero reading would only give tick 0.
  clock_gettime(CLOCK_MONOTONIC, &reading);
  return tickOfMonotonic(reading);
}

std::uint32_t tickOfMonotonic(const timespec& reading) {
  const std::uint64_t milliseconds = static_cast<std::uint64_t>(reading.tv_sec) * 1000U +
                                     static_cast<std::uint64_t>(reading.tv_nsec) / 1000000U;
  // Unsigned narrowing is the reduction modulo 2^32.
  return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace itinerix
