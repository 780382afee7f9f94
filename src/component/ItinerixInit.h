#ifndef ITINERIX_COMPONENT_ITINERIXINIT_H
#define ITINERIX_COMPONENT_ITINERIXINIT_H

#include <rtm/Manager.h>

extern "C" {
// Registers the factory of "Itinerix" with its profile. Exported undecorated
// so that a manager can also find it by symbol lookup.
DLL_EXPORT void ItinerixInit(RTC::Manager* manager);
}

#endif  // ITINERIX_COMPONENT_ITINERIXINIT_H
