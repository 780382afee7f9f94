// Stub side of the SDOPackage interfaces; with omniORB both sides live in one header.
#ifndef RTM_IDL_SDOPACKAGESTUB_H
#define RTM_IDL_SDOPACKAGESTUB_H

#include "SDOPackage.hh"

#endif  // RTM_IDL_SDOPACKAGESTUB_H
