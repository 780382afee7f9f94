// Whether two ports' dataport.data_type values name the same type. Ports of
// OpenRTM-aist 1.0 (and of the layer by default) give the simple name
// ("TimedPose2D"), those of 1.1 and later the repository id
// ("IDL:VEQ/TimedPose2D:1.0"); both connect.
#ifndef ITINERIX_TOOLS_RTCTL_DATATYPEMATCH_H
#define ITINERIX_TOOLS_RTCTL_DATATYPEMATCH_H

#include <string>

namespace rtctl {

// Equal strings, or a simple name and a repository id whose last name
// component is that simple name. Two different repository ids never match.
bool sameDataType(const std::string& a, const std::string& b);

}  // namespace rtctl

#endif  // ITINERIX_TOOLS_RTCTL_DATATYPEMATCH_H
