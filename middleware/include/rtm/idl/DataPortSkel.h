// Skeleton side of the DataPort interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_DATAPORTSKEL_H
#define RTM_IDL_DATAPORTSKEL_H

#include "DataPort.hh"

#endif  // RTM_IDL_DATAPORTSKEL_H
