// Skeleton side of the basic data types (module RTC); with omniORB both sides live in one header.
#ifndef RTM_IDL_BASICDATATYPESKEL_H
#define RTM_IDL_BASICDATATYPESKEL_H

#include "BasicDataType.hh"

#endif  // RTM_IDL_BASICDATATYPESKEL_H
