// OpenRTM's generators include this name for InPorts.
#ifndef RTM_DATAINPORT_H
#define RTM_DATAINPORT_H

#include <rtm/InPort.h>

#endif  // RTM_DATAINPORT_H
