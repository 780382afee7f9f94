// Stub side of the OpenRTM interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_OPENRTMSTUB_H
#define RTM_IDL_OPENRTMSTUB_H

#include "OpenRTM.hh"

#endif  // RTM_IDL_OPENRTMSTUB_H
