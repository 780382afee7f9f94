// OpenRTM's generators include this name for OutPorts.
#ifndef RTM_DATAOUTPORT_H
#define RTM_DATAOUTPORT_H

#include <rtm/OutPort.h>

#endif  // RTM_DATAOUTPORT_H
