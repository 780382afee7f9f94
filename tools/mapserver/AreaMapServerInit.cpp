/*
 * Ties the AreaMapServer class to the middleware: registerAreaMapServer hands the manager a
 * profile and a pair of functions that create and delete the component. Registration creates no
 * component; that happens when the manager calls createAreaMapServer.
 */
#include "AreaMapServerInit.h"

#include <coil/Properties.h>

#include "AreaMapServer.h"

namespace itinerix {
namespace {

// One key and its value per line.
// clang-format off
const char* areaMapServerSpec[] = {
    "implementation_id", "AreaMapServer",
    "type_name", "AreaMapServer",
    "description", "Serves an area map file as ZUV::AreaInfoService",
    "version", "1.0.0",
    "vendor", "Itinerix project",
    "category", "MapServer",
    "activity_type", "PERIODIC",
    "kind", "DataFlowComponent",
    "max_instance", "0",
    "language", "C++",
    "lang_type", "compile",
    "conf.default.map_file", "",
    "conf.default.reload_interval", "1.0",
    "conf.__widget__.map_file", "text",
    "conf.__widget__.reload_interval", "text",
    ""};
// clang-format on

RTC::RTObject_impl* createAreaMapServer(RTC::Manager* manager) {
  return new AreaMapServer(manager);
}

// Counterpart of the new in createAreaMapServer; the two must keep using matching allocation.
void deleteAreaMapServer(RTC::RTObject_impl* rtc) { delete rtc; }

}  // namespace

void registerAreaMapServer(RTC::Manager* manager) {
  coil::Properties profile(areaMapServerSpec);
  manager->registerFactory(profile, createAreaMapServer, deleteAreaMapServer);
}

}  // namespace itinerix
