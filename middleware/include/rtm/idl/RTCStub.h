// Stub side of the RTC interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_RTCSTUB_H
#define RTM_IDL_RTCSTUB_H

#include "RTC.hh"

#endif  // RTM_IDL_RTCSTUB_H
