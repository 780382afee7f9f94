#ifndef ITINERIX_COMPONENT_MILLISECONDTICK_H
#define ITINERIX_COMPONENT_MILLISECONDTICK_H

#include <cstdint>
#include <ctime>

namespace itinerix {

// Milliseconds since system start (CLOCK_MONOTONIC) reduced modulo 2^32, the
// count timeGetTime gives: it wraps after about 49.7 days.
std::uint32_t millisecondTick();

// The same reduction of one clock reading: whole milliseconds, modulo 2^32.
std::uint32_t tickOfMonotonic(const timespec& reading);

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_MILLISECONDTICK_H
