// Stub side of the Manager interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_MANAGERSTUB_H
#define RTM_IDL_MANAGERSTUB_H

#include "Manager.hh"

#endif  // RTM_IDL_MANAGERSTUB_H
