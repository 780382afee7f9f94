/*
 * Splits a millisecond tick into seconds and nanoseconds: 12345 gives 12 and 345000000.
 */
#include "component/StatusStamp.h"

namespace itinerix {

RTC::Time stampOfTick(std::uint32_t tick) {
  RTC::Time stamp;
  stamp.sec = static_cast<CORBA::ULong>(tick / 1000U);
  stamp.nsec = static_cast<CORBA::ULong>((tick % 1000U) * 1000000U);
  return stamp;
}

}  // namespace itinerix
