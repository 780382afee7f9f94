#include "component/ItinerixProfile.h"

namespace itinerix {

// One key and its value per line, as the profile reads.
// clang-format off
const char* itinerix_profile[] = {
    "implementation_id", "Itinerix",
    "type_name", "Itinerix",
    "description", "Planning Global Path",
    "version", "1.0.0",
    "vendor", "Itinerix project",
    "category", "GlobalPlannin",
    "activity_type", "PERIODIC",
    "kind", "DataFlowComponent",
    "max_instance", "0",
    "language", "C++",
    "lang_type", "compile",
    "conf.default.RobotSafetyRadius", "1.0",
    "conf.default.RobotVelocity", "0.5",
    "conf.default.ConstB", "0.341",
    "conf.__widget__.RobotSafetyRadius", "text",
    "conf.__widget__.RobotVelocity", "text",
    "conf.__widget__.ConstB", "text",
    ""};
// clang-format on

}  // namespace itinerix
