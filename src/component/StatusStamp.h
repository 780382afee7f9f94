#ifndef ITINERIX_COMPONENT_STATUSSTAMP_H
#define ITINERIX_COMPONENT_STATUSSTAMP_H

#include <rtm/idl/BasicDataTypeSkel.h>

#include <cstdint>

namespace itinerix {

// The status message's time stamp for a millisecond tick t: sec = t / 1000,
// nsec = (t mod 1000) * 1000000. It wraps with the tick.
RTC::Time stampOfTick(std::uint32_t tick);

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_STATUSSTAMP_H
