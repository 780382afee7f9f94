#ifndef ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVERINIT_H
#define ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVERINIT_H

#include <rtm/Manager.h>

namespace itinerix {

// Registers the factory of "AreaMapServer" (category "MapServer") with its
// profile: configuration defaults map_file "" and reload_interval "1.0".
void registerAreaMapServer(RTC::Manager* manager);

}  // namespace itinerix

#endif  // ITINERIX_TOOLS_MAPSERVER_AREAMAPSERVERINIT_H
