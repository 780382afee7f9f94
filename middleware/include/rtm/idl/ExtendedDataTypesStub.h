// Stub side of the extended data types (module RTC); with omniORB both sides live in one header.
#ifndef RTM_IDL_EXTENDEDDATATYPESSTUB_H
#define RTM_IDL_EXTENDEDDATATYPESSTUB_H

#include "ExtendedDataTypes.hh"

#endif  // RTM_IDL_EXTENDEDDATATYPESSTUB_H
