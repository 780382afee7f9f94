// Stub side of the DataPort interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_DATAPORTSTUB_H
#define RTM_IDL_DATAPORTSTUB_H

#include "DataPort.hh"

#endif  // RTM_IDL_DATAPORTSTUB_H
