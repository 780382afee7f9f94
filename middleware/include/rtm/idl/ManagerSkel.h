// Skeleton side of the Manager interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_MANAGERSKEL_H
#define RTM_IDL_MANAGERSKEL_H

#include "Manager.hh"

#endif  // RTM_IDL_MANAGERSKEL_H
